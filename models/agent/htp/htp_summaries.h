#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// The overall summary of a drawing test ("HTP_SUMMARY").
struct HtpSummary final : AgentSchema {
    QString content;

    static const framework::RecordSchema<HtpSummary>& schema();
    static HtpSummary fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "HtpSummary"; }
};

// The preliminary analysis of a drawing test ("HTP_PRELIMINARY_ANALYSIS_SUMMARY").
struct PreliminaryAnalysisSummary final : AgentSchema {
    QString content;

    static const framework::RecordSchema<PreliminaryAnalysisSummary>& schema();
    static PreliminaryAnalysisSummary fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "PreliminaryAnalysisSummary"; }
};

// The description of a drawing ("HTP_IMAGE_SUMMARY").
struct ImageSummary final : AgentSchema {
    QString content;

    static const framework::RecordSchema<ImageSummary>& schema();
    static ImageSummary fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "ImageSummary"; }
};

}  // namespace qd::models
