#include "tessary/core/scenario/plugin/scenario_app_failure.h"

#include <array>

namespace qd::tessary {

QString scenarioAppFailureCodeName(ScenarioAppFailureCode code) {
    static constexpr std::array<const char*, 6> names{"manifestInvalid",       "providerMissing",
                                                      "dependencyUnsatisfied", "subjectUnavailable",
                                                      "workspaceUnavailable",  "activationFailed"};
    return QLatin1String(names[std::size_t(code)]);
}

QString ScenarioAppFailure::toString() const {
    QString text = QStringLiteral("ScenarioAppFailure(") + scenarioAppFailureCodeName(code_);
    if (detail_) {
        text += QStringLiteral(": ") + *detail_;
    }
    return text + QStringLiteral("): ") + message();
}

}  // namespace qd::tessary
