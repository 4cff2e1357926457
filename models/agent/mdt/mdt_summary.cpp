#include "models/agent/mdt/mdt_summary.h"

#include "models/agent/mdt/mdt_text.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<MdtSummary>& MdtSummary::schema() {
    static const RecordSchema<MdtSummary> s{
        field("diagnosis", &MdtSummary::diagnosis),     field("diagnosisDiff", &MdtSummary::diagnosisDiff),
        field("suggestions", &MdtSummary::suggestions), field("checkAdvice", &MdtSummary::checkAdvice),
        field("riskMonitor", &MdtSummary::riskMonitor),
    };
    return s;
}

MdtSummary MdtSummary::fromJson(const Json& json) {
    return framework::fromJson<MdtSummary>(json);
}

Json MdtSummary::toJson() const {
    return schema().write(*this);
}

QString MdtSummary::content() const {
    QStringList lines;
    appendLabelled(lines, QStringLiteral("诊断: "), diagnosis);
    appendLabelled(lines, QStringLiteral("鉴别诊断: "), diagnosisDiff);
    appendLabelled(lines, QStringLiteral("治疗建议: "), suggestions);
    appendLabelled(lines, QStringLiteral("检查建议: "), checkAdvice);
    appendLabelled(lines, QStringLiteral("风险监测: "), riskMonitor);
    return lines.join(u'\n');
}

}  // namespace qd::models
