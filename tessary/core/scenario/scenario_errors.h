#pragma once

#include "framework/core/errors.h"

#include <QString>

namespace qd::tessary {

// A caller passed a value the scenario runtime cannot work with (a run without scope, a profile
// key without a subject, an unsafe directory name). `argument()` names the parameter when the
// message is about one.
class ScenarioArgumentError : public framework::Error {
public:
    explicit ScenarioArgumentError(const QString& message, const QString& argument = {})
        : Error(message), argument_(argument) {}
    const QString& argument() const noexcept { return argument_; }

private:
    QString argument_;
};

// An operation was asked for in a state that does not allow it (no account, a duplicate
// registration).
class ScenarioStateError : public framework::Error {
public:
    using Error::Error;
};

}  // namespace qd::tessary
