#pragma once

#include "framework/core/record.h"
#include "models/item/comment_detail_item.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// One logged language-model completion with its prompt parts, settings, ratings and comments.
struct DwdGptCompletions {
    qint64 id = 0;
    qint64 userId = 0;
    qint64 jsonId = 0;
    int flowType = 0;
    qint64 tableId = 0;
    int tableType = 0;
    int type = 0;
    std::optional<QString> code;
    std::optional<QString> tags;
    std::optional<QString> source;
    std::optional<QString> instruct;
    std::optional<QString> input;   // shown as the user's bubble
    std::optional<QString> output;  // shown as the assistant's bubble
    std::optional<QList<CommentDetailItem>> comments;
    QString model;
    double temperature = 0;
    int score = 0;
    int status = 0;
    qint64 createTime = 0;  // ms
    qint64 updateTime = 0;  // ms
    int good = 0;           // positive ratings
    int bad = 0;            // negative ratings
    int comment = 0;        // number of comments
    // Whether the card lists the comments; not written.
    bool showComments = false;

    static const framework::RecordSchema<DwdGptCompletions>& schema();

    // "MM-dd HH:mm" in local time.
    QString createTimeStr() const;
    // `output` with "/" dropped before every line feed of a multi-line text. Callers check that
    // `output` is present.
    QString outputStr() const;
};

}  // namespace qd::models
