#pragma once

#include "framework/core/errors.h"

#include <QString>

#include <optional>

namespace qd::tessary {

enum class ScenarioAppFailureCode {
    manifestInvalid,
    providerMissing,
    dependencyUnsatisfied,
    subjectUnavailable,
    workspaceUnavailable,
    activationFailed,
};

QString scenarioAppFailureCodeName(ScenarioAppFailureCode code);

// Why a scenario app could not be resolved or activated. `message()` is the plain message;
// `toString()` the text form "ScenarioAppFailure(code: detail): message".
class ScenarioAppFailure : public framework::Error {
public:
    ScenarioAppFailure(ScenarioAppFailureCode code, const QString& message,
                       std::optional<QString> detail = std::nullopt)
        : Error(message), code_(code), detail_(std::move(detail)) {}

    ScenarioAppFailureCode code() const noexcept { return code_; }
    const std::optional<QString>& detail() const noexcept { return detail_; }
    QString toString() const;

private:
    ScenarioAppFailureCode code_;
    std::optional<QString> detail_;
};

}  // namespace qd::tessary
