#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"

namespace qd::tessary {

// A call named a tool the registry does not hold.
class ToolNotFoundException : public framework::Error {
public:
    explicit ToolNotFoundException(const QString& toolName)
        : Error(QStringLiteral("ToolNotFoundException: ") + toolName), toolName_(toolName) {}
    const QString& toolName() const noexcept { return toolName_; }

private:
    QString toolName_;
};

// A tool's argument check refused the call.
class ToolValidationException : public framework::Error {
public:
    ToolValidationException(const QString& toolName, const framework::Json& params)
        : Error(QStringLiteral("ToolValidationException: %1 with params: %2")
                    .arg(toolName, framework::toQString(params.dump()))),
          toolName_(toolName),
          params_(params) {}
    const QString& toolName() const noexcept { return toolName_; }
    const framework::Json& params() const noexcept { return params_; }

private:
    QString toolName_;
    framework::Json params_;
};

// An argument had the wrong JSON type (a number where text belongs, a fraction for a count).
class ToolArgumentTypeError : public framework::Error {
public:
    using Error::Error;
};

}  // namespace qd::tessary
