#include "models/scoring/score_dim_item.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<ScoreDimItemInfo>& ScoreDimItemInfo::schema() {
    using R = ScoreDimItemInfo;
    static const framework::RecordSchema<R> s{
        field("prop", &R::prop, Required),
        field("text", &R::text, Required),
        field("itemIndex", &R::itemIndex, Required),
        field("dimIndex", &R::dimIndex, Required),
        field("score", &R::score, Required),
        field("required", &R::required, Required),
        field("tableId", &R::tableId),
        field("result", &R::result),
        field("inputs", &R::inputs),
    };
    return s;
}

QString ScoreDimItemInfo::key() const {
    return QString::number(dimIndex) + QLatin1Char('-') + QString::number(itemIndex);
}

void ScoreDimItemInfo::addInput(const QString& input) {
    if (!input.isEmpty() && !inputs.contains(input)) {
        inputs.append(input);
    }
}

const framework::RecordSchema<ScoreDimItemsInfo>& ScoreDimItemsInfo::schema() {
    using R = ScoreDimItemsInfo;
    static const framework::RecordSchema<R> s{
        field("prop", &R::prop, Required),
        field("dimIndex", &R::dimIndex, Required),
        field("title", &R::title, Required),
        field("items", &R::items, Required),
    };
    return s;
}

}  // namespace qd::models
