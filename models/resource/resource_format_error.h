#pragma once

#include "framework/core/errors.h"

namespace qd::models {

// A resource URN or version text that cannot be read.
class ResourceFormatError : public framework::Error {
public:
    using framework::Error::Error;
};

}  // namespace qd::models
