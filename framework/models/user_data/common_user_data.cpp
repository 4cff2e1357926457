#include "framework/models/user_data/common_user_data.h"

namespace qd::framework {

const RecordSchema<CommonUserData>& CommonUserData::schema() {
    using R = CommonUserData;
    static const RecordSchema<R> s{
        field<R>("id", &R::id),
        field<R>("text", &R::text),
        field<R>("createTime", &R::createTime),
        field<R>("type", &R::type),
        field<R>("title", &R::title),
        field<R>("tableName", &R::tableName),
        field<R>("dateTime", &R::dateTime),
        field<R>("recordTime", &R::recordTime),
        field<R>("chatId", &R::chatId),
        field<R>("jsonId", &R::jsonId),
        field<R>("flowType", &R::flowType),
        field<R>("img", &R::img),
        field<R>("userId", &R::userId),
        field<R>("twinId", &R::twinId),
        field<R>("startTime", &R::startTime),
        field<R>("endTime", &R::endTime),
        field<R>("tableId", &R::tableId),
        field<R>("detail", &R::detail),
        field<R>("resources", &R::resources),
    };
    return s;
}

Json CommonUserData::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::framework
