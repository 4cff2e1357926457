#include "models/agent/mdt/mdt_expert_report.h"

#include "models/agent/mdt/mdt_text.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<MdtExpertReport>& MdtExpertReport::schema() {
    static const RecordSchema<MdtExpertReport> s{
        field("expertName", &MdtExpertReport::expertName, Required),
        field("diagnosis", &MdtExpertReport::diagnosis),
        field("diagnosisBasis", &MdtExpertReport::diagnosisBasis),
        field("diagnosisDiff", &MdtExpertReport::diagnosisDiff),
        field("treatmentSuggestion", &MdtExpertReport::treatmentSuggestion),
    };
    return s;
}

MdtExpertReport MdtExpertReport::fromJson(const Json& json) {
    return framework::fromJson<MdtExpertReport>(json);
}

Json MdtExpertReport::toJson() const {
    return schema().write(*this);
}

QString MdtExpertReport::content() const {
    QStringList lines{QStringLiteral("专家: ") + expertName};
    appendLabelled(lines, QStringLiteral("诊断: "), diagnosis);
    appendLabelled(lines, QStringLiteral("诊断依据: "), diagnosisBasis);
    appendLabelled(lines, QStringLiteral("鉴别诊断: "), diagnosisDiff);
    appendLabelled(lines, QStringLiteral("治疗建议: "), treatmentSuggestion);
    return lines.join(u'\n');
}

}  // namespace qd::models
