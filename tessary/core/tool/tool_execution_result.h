#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace qd::tessary {

// What the conversation loop does after a failed tool call. Unknown names read as returnToModel.
enum class ToolErrorContinuation { returnToModel, haltConversation };

QString continuationName(ToolErrorContinuation continuation);

// An image or PDF handed back with a result; `url` is a data URL.
struct FileAttachment {
    QString id;
    QString sessionId;
    QString messageId;
    QString type;
    QString mime;
    QString url;

    framework::Json toJson() const;
    bool operator==(const FileAttachment&) const = default;
};

struct ToolMetadata {
    std::optional<bool> truncated;
    std::optional<QString> outputPath;
    // Open map; "error" and "errorContinuation" mark failures, tools add their own keys.
    framework::Json extra = framework::Json::object();

    // "truncated" and "outputPath" when set, then every entry of `extra` at the same level.
    framework::Json toJson() const;
    bool operator==(const ToolMetadata&) const = default;
};

struct ToolExecutionResult {
    QString title;
    QString output;
    ToolMetadata metadata;
    std::optional<QList<FileAttachment>> attachments;

    static ToolExecutionResult success(QString output, QString title, ToolMetadata metadata = {});
    // Copies `metadata`, then sets "error" to true and "errorContinuation" to the continuation's name.
    static ToolExecutionResult error(
        QString output, QString title,
        ToolErrorContinuation continuation = ToolErrorContinuation::returnToModel,
        ToolMetadata metadata = {});

    // True only when the metadata entry "error" is the value true (a text there is not a failure).
    bool isError() const;
    ToolErrorContinuation errorContinuation() const;

    framework::Json toJson() const;
    bool operator==(const ToolExecutionResult&) const = default;
};

}  // namespace qd::tessary
