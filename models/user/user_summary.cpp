#include "models/user/user_summary.h"

#include "framework/models/user_data/user_data_factory.h"
#include "framework/models/user_data/user_data_fields.h"
#include "models/research/json_text_field.h"

namespace qd::models {

using framework::field;
using framework::Required;

UserSummary::UserSummary() {
    type = 0;
    userId = 0;
    jsonId = -1;
    flowType = -1;
    startTime = -1;
}

const framework::RecordSchema<UserSummary>& UserSummary::schema() {
    using R = UserSummary;
    static const framework::RecordSchema<R> s{
        field<R>("id", &R::id),
        field<R>("text", &R::text),
        field<R>("createTime", &R::createTime),
        framework::user_data_fields::withDefault<R>("type", &R::type, 0),
        field<R>("title", &R::title),
        field<R>("tableName", &R::tableName),
        field<R>("dateTime", &R::dateTime),
        field<R>("recordTime", &R::recordTime),
        field<R>("jsonId", &R::jsonId),
        field<R>("flowType", &R::flowType),
        field<R>("img", &R::img),
        field<R>("userId", &R::userId, Required),
        field<R>("twinId", &R::twinId),
        framework::user_data_fields::withDefault<R>("startTime", &R::startTime, qint64(-1)),
        field<R>("endTime", &R::endTime),
        field<R>("nodeId", &R::nodeId),
        field<R>("groupId", &R::groupId),
        field<R>("summary", &R::summary),
        field<R>("taskId", &R::taskId),
        field<R>("twinName", &R::twinName),
        field<R>("twinNum", &R::twinNum),
        field<R>("phase", &R::phase),
        field<R>("detail", &R::detail),
    };
    return s;
}

framework::Json UserSummary::toJson() const {
    return schema().write(*this);
}

QList<CategoryItemData> UserSummary::categories() const {
    if (summary.isEmpty()) {
        return {};
    }
    return recordsFromJsonText<CategoryItemData>(summary, "summary");
}

void UserSummary::registerKind(framework::UserDataFactory& factory) {
    factory.registerKind<UserSummary>(QStringLiteral("user_summary"));
}

}  // namespace qd::models
