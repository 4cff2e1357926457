#include "models/agent/mdt/mdt_report_detail.h"

namespace qd::models {

using namespace qd::framework;

const RecordSchema<MdtReportDetail>& MdtReportDetail::schema() {
    static const RecordSchema<MdtReportDetail> s{
        field("baseInfo", &MdtReportDetail::baseInfo),
        field("briefHistory", &MdtReportDetail::briefHistory),
        field("drugRecord", &MdtReportDetail::drugRecord),
        field("examRecord", &MdtReportDetail::examRecord),
        field("mentalExam", &MdtReportDetail::mentalExam),
        field("neurologyExam", &MdtReportDetail::neurologyExam),
        field("expertReportList", &MdtReportDetail::expertReportList),
        field("summary", &MdtReportDetail::summary),
    };
    return s;
}

MdtReportDetail MdtReportDetail::fromJson(const Json& json) {
    return framework::fromJson<MdtReportDetail>(json);
}

Json MdtReportDetail::toJson() const {
    return schema().write(*this);
}

QString MdtReportDetail::expertReportContent() const {
    QStringList parts;
    for (const MdtExpertReport& report : expertReportList) {
        parts.append(report.content());
    }
    return parts.join(u'\n');
}

QString MdtReportDetail::content() const {
    QStringList parts;
    for (const std::optional<QString>* text :
         {&baseInfo, &briefHistory, &drugRecord, &examRecord, &mentalExam, &neurologyExam}) {
        if (*text) {
            parts.append(**text);
        }
    }
    parts.append(expertReportContent());
    if (summary) {
        parts.append(QStringLiteral("MDT综合摘要报告：\n") + summary->content());
    }
    return parts.join(u'\n');
}

}  // namespace qd::models
