#pragma once

#include "framework/data/api/base_api.h"

namespace qd::client {

// Clients and repositories the data layer registers as named services; their operations arrive
// with the screens that call them.
class TaggingApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;
};

class CompareApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;
};

class DialogApi {};
class WorkApi {};
class DigitalSolutionApi {};
class ItemRepository {};
class WorkRepository {};
class DialogRepository {};

}  // namespace qd::client
