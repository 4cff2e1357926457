#include "models/research/stat_recognize_simple.h"

#include "framework/models/common/display_colors.h"
#include "framework/models/common/time_format.h"

#include <array>

namespace qd::models {

using framework::DisplayColors;
using framework::field;
using framework::Required;

StatRecognizeSimple::StatRecognizeSimple() {
    type = 2;
}

const framework::RecordSchema<StatRecognizeSimple>& StatRecognizeSimple::schema() {
    using R = StatRecognizeSimple;
    static const framework::RecordSchema<R> s{
        field<R>("id", &R::id, Required),
        field<R>("text", &R::text, Required),
        field<R>("createTime", &R::createTime, Required),
        field<R>("startTime", &R::startTime),
        field<R>("endTime", &R::endTime),
        field<R>("userId", &R::userId, Required),
        field<R>("chatId", &R::chatId, Required),
        field<R>("keyword", &R::keyword, Required),
        field<R>("level", &R::level, Required),
    };
    return s;
}

framework::Json StatRecognizeSimple::toJson() const {
    return schema().write(*this);
}

QColor StatRecognizeSimple::color() const {
    static const std::array<QColor, 7> byLevel{
        DisplayColors::red(),  DisplayColors::orange(), DisplayColors::amber(), DisplayColors::green(),
        DisplayColors::blue(), DisplayColors::indigo(), DisplayColors::purple()};
    return level >= 1 && level <= 7 ? byLevel[std::size_t(level - 1)] : DisplayColors::grey();
}

QString StatRecognizeSimple::createTimeStr() const {
    return framework::formatTime(createTime);
}

}  // namespace qd::models
