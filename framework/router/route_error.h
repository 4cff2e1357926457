#pragma once

#include "framework/core/errors.h"

namespace qd::framework {

// A location cannot be shown: no route matches it, a path parameter is not what its route reads,
// an extra object lacks a required key, or the redirects go round in circles. The router shows its
// error page with the message instead of the page.
class RouteError : public Error {
public:
    using Error::Error;
};

}  // namespace qd::framework
