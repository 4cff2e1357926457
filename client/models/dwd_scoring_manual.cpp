#include "client/models/dwd_scoring_manual.h"

#include "framework/models/common/time_format.h"

namespace qd::client {

using framework::field;
using framework::Required;

const framework::RecordSchema<DwdScoringManual>& DwdScoringManual::schema() {
    using R = DwdScoringManual;
    static const framework::RecordSchema<R> s{
        field("id", &R::id, Required),
        field("empi", &R::empi, Required),
        field("userId", &R::userId, Required),
        field("jsonId", &R::jsonId, Required),
        field("flowType", &R::flowType, Required),
        field("tableId", &R::tableId, Required),
        field("tableType", &R::tableType, Required),
        field("tableProp", &R::tableProp, Required),
        field("dimIndex", &R::dimIndex, Required),
        field("itemIndex", &R::itemIndex, Required),
        field("input", &R::input),
        field("output", &R::output),
        field("score", &R::score, Required),
        field("status", &R::status, Required),
        field("createTime", &R::createTime, Required),
        field("updateTime", &R::updateTime, Required),
        field("inputs", &R::inputs, Required),
    };
    return s;
}

QString DwdScoringManual::key() const {
    return tableProp + u'-' + QString::number(dimIndex) + u'-' + QString::number(itemIndex);
}

QString DwdScoringManual::createTimeStr() const {
    return framework::formatLocalTime(createTime, QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace qd::client
