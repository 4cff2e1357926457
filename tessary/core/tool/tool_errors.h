#pragma once

#include <QString>

#include <exception>

namespace qd::tessary {

// The text of an exception as the tools quote it: a VFSException in its long form, our own errors by
// their message, anything else by what().
QString exceptionText(const std::exception& error);

}  // namespace qd::tessary
