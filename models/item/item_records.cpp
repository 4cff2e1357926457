#include "models/item/item_records.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<SimpleConfig>& SimpleConfig::schema() {
    using R = SimpleConfig;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("name", &R::name, Required),
        field("img", &R::img, Required),
    };
    return s;
}

SimpleConfig SimpleConfig::emptyConfig() {
    return {-1, QStringLiteral("无"), QString()};
}

const framework::RecordSchema<CommentItemData>& CommentItemData::schema() {
    using R = CommentItemData;
    static const framework::RecordSchema<R> s{
        field("good", &R::good, Required),
        field("bad", &R::bad, Required),
        field("comment", &R::comment, Required),
        field("comments", &R::comments, Required),
    };
    return s;
}

const framework::RecordSchema<QuizQuestionData>& QuizQuestionData::schema() {
    using R = QuizQuestionData;
    static const framework::RecordSchema<R> s{
        field("text", &R::text, Required),
        field("infoJson", &R::infoJson, Required),
        field("nodeType", &R::nodeType, Required),
        field("nodeId", &R::nodeId, Required),
        field("posX", &R::posX, Required),
        field("posY", &R::posY, Required),
    };
    return s;
}

QString QuizQuestionData::toString() const {
    return QStringLiteral("QuizQuestionData{text: ") + text + QStringLiteral(", infoJson: ") + infoJson +
           QStringLiteral(", nodeType: ") + QString::number(nodeType) + QStringLiteral(", nodeId: ") +
           QString::number(nodeId) + QStringLiteral(", posX: ") + QString::number(posX) + QStringLiteral(", posY: ") +
           QString::number(posY) + QLatin1Char('}');
}

const framework::RecordSchema<QuizSettleItemData>& QuizSettleItemData::schema() {
    using R = QuizSettleItemData;
    static const framework::RecordSchema<R> s{
        field("text", &R::text),
        field("score", &R::score, Required),
        field("original", &R::original, Required),
        field("originalTotal", &R::originalTotal, Required),
        field("result", &R::result),
        field("explain", &R::explain),
        field("dimId", &R::dimId),
        field("showResults", &R::showResults),
    };
    return s;
}

}  // namespace qd::models
