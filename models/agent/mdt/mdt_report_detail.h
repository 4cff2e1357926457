#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"
#include "models/agent/mdt/mdt_expert_report.h"
#include "models/agent/mdt/mdt_summary.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::models {

// The full report of a multidisciplinary consultation ("MDT_REPORT").
struct MdtReportDetail final : AgentSchema {
    std::optional<QString> baseInfo;
    std::optional<QString> briefHistory;
    std::optional<QString> drugRecord;
    std::optional<QString> examRecord;
    std::optional<QString> mentalExam;
    std::optional<QString> neurologyExam;
    QList<MdtExpertReport> expertReportList;
    std::optional<MdtSummary> summary;

    static const framework::RecordSchema<MdtReportDetail>& schema();
    static MdtReportDetail fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "MdtReportDetail"; }

    // Every expert report's content, one after another.
    QString expertReportContent() const;
    // The case texts, the expert reports and the summary under its heading, as one text.
    QString content() const;
};

}  // namespace qd::models
