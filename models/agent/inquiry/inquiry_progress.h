#pragma once

#include "framework/core/record.h"
#include "models/agent/agent_schema.h"

#include <QList>
#include <QString>

namespace qd::models {

// One item the inquiry must cover.
struct InquiryItemStatus {
    QString item;
    bool finished = false;

    static const framework::RecordSchema<InquiryItemStatus>& schema();
    static InquiryItemStatus fromJson(const framework::Json& json);
    framework::Json toJson() const;
};

// How complete the inquiry is, in per cent ("INQUIRY_PROGRESS").
struct InquiryProgress final : AgentSchema {
    int progress = 0;
    QList<InquiryItemStatus> itemStatuses;

    static const framework::RecordSchema<InquiryProgress>& schema();
    static InquiryProgress fromJson(const framework::Json& json);
    framework::Json toJson() const override;
    const char* className() const override { return "InquiryProgress"; }
};

}  // namespace qd::models
