#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The tools-JSON documents (tool-flow drafts of the creative kit) as the backend keeps them.
// Requests write their members in order and leave out every member that is null. Replies are read
// strictly: a required integer is an integer, another number (truncated) or a text holding an
// integer; a required text is a text; a missing or unusable required member throws
// ToolsJsonFormatError "Missing or invalid <key>". Optional members that do not fit are absent.
namespace qd::models {

class ToolsJsonFormatError : public framework::Error {
public:
    using Error::Error;
};

struct ToolsJsonIdRequest {
    qint64 toolsJsonId = 0;
    framework::Json toJson() const;
};

struct ForkToolsJsonRequest {
    qint64 toolsJsonId = 0;
    std::optional<qint64> userId;
    std::optional<qint64> twinId;
    QString clientRequestId;
    framework::Json toJson() const;
};

struct CreateToolsJsonRequest {
    QString name;
    QString json;  // the tool-flow document
    std::optional<QString> subName;
    std::optional<QString> intro;
    std::optional<qint64> language;
    std::optional<qint64> minutes;
    std::optional<QString> img;
    std::optional<qint64> userId;
    std::optional<qint64> twinId;
    QString clientRequestId;
    framework::Json toJson() const;
};

struct UpdateToolsJsonRequest {
    qint64 toolsJsonId = 0;
    std::optional<QString> name;
    std::optional<QString> subName;
    std::optional<QString> intro;
    std::optional<qint64> language;
    std::optional<qint64> minutes;
    std::optional<QString> img;
    std::optional<QString> json;
    std::optional<qint64> userId;
    std::optional<qint64> twinId;
    qint64 expectedUpdateTime = 0;  // the optimistic check: the update time the editor started from
    QString clientRequestId;
    framework::Json toJson() const;
};

struct QueryMyToolsJsonRequest {
    qint64 pageNo = 1;
    qint64 pageSize = 20;
    std::optional<QString> keyword;
    std::optional<framework::Json> statuses;      // sent as given
    std::optional<framework::Json> updatedAfter;  // sent as given
    std::optional<qint64> userId;
    std::optional<qint64> twinId;
    framework::Json toJson() const;
};

struct SubmitToolsJsonReviewRequest {
    qint64 toolsJsonId = 0;
    QString clientRequestId;
    framework::Json toJson() const;
};

struct ToolsJsonSummary {
    qint64 id = 0;
    QString name;
    std::optional<QString> subName;
    std::optional<QString> intro;
    qint64 status = 0;
    qint64 authorId = 0;
    std::optional<qint64> userId;
    std::optional<qint64> twinId;
    std::optional<qint64> minutes;
    std::optional<QString> img;
    std::optional<qint64> language;
    qint64 updateTime = 0;
    qint64 createTime = 0;

    static ToolsJsonSummary fromJson(const framework::Json& map);
    friend bool operator==(const ToolsJsonSummary&, const ToolsJsonSummary&) = default;
};

struct ToolsJsonDetail : ToolsJsonSummary {
    QString json;
    std::optional<qint64> toolsConfigId;

    static ToolsJsonDetail fromJson(const framework::Json& map);
    friend bool operator==(const ToolsJsonDetail&, const ToolsJsonDetail&) = default;
};

struct DraftReceipt {
    qint64 toolsJsonId = 0;
    qint64 status = 0;
    qint64 updateTime = 0;
    qint64 acceptedAt = 0;

    static DraftReceipt fromJson(const framework::Json& map);
    friend bool operator==(const DraftReceipt&, const DraftReceipt&) = default;
};

struct ReviewSubmissionReceipt {
    qint64 toolsJsonId = 0;
    qint64 status = 0;
    qint64 acceptedAt = 0;

    static ReviewSubmissionReceipt fromJson(const framework::Json& map);
    friend bool operator==(const ReviewSubmissionReceipt&, const ReviewSubmissionReceipt&) = default;
};

}  // namespace qd::models
