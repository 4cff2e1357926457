#pragma once

#include "framework/core/record.h"
#include "models/item/comment_detail_item.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// An option of a navigation list.
struct SimpleConfig {
    qint64 id = 0;
    QString name;
    QString img;  // image address

    static const framework::RecordSchema<SimpleConfig>& schema();

    // The choice of none that option lists put first: id -1, "无", no image.
    static SimpleConfig emptyConfig();
};

// The rating counters of an item with its comments.
struct CommentItemData {
    qint64 good = 0;
    qint64 bad = 0;
    qint64 comment = 0;
    QList<CommentDetailItem> comments;

    static const framework::RecordSchema<CommentItemData>& schema();
};

// One question node of a questionnaire as questionnaire details list it (the export metadata has
// its own, smaller question record).
struct QuizQuestionData {
    QString text;
    QString infoJson;  // the node's data as JSON text
    qint64 nodeType = 0;
    qint64 nodeId = 0;
    qint64 posX = 0;  // position in the flow editor
    qint64 posY = 0;

    static const framework::RecordSchema<QuizQuestionData>& schema();
    QString toString() const;
};

// One scored dimension of a questionnaire result.
struct QuizSettleItemData {
    std::optional<QString> text;
    double score = 0;
    double original = 0;
    double originalTotal = 0;
    std::optional<QString> result;
    std::optional<QString> explain;
    std::optional<QString> dimId;
    QList<qint64> showResults{2, 3};  // result kinds to show

    static const framework::RecordSchema<QuizSettleItemData>& schema();
};

}  // namespace qd::models
