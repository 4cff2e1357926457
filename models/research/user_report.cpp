#include "models/research/user_report.h"

#include "framework/models/common/time_format.h"
#include "framework/models/user_data/user_data_fields.h"
#include "models/research/json_text_field.h"

#include <utility>

namespace qd::models {

using framework::field;
using framework::Required;
namespace fields = framework::user_data_fields;

UserReport::UserReport() {
    img = QString();
}

UserReport::UserReport(std::optional<QString> contents, qint64 createTime, int flowType, qint64 id,
                       QString img, qint64 jsonId, QString text, qint64 userId, UserReportExtras extras)
    : contents(std::move(contents)),
      extend(std::move(extras.extend)),
      kvs(std::move(extras.kvs)),
      status(extras.status),
      archiveId(extras.archiveId),
      archiveName(std::move(extras.archiveName)),
      twinName(std::move(extras.twinName)),
      userName(std::move(extras.userName)) {
    this->createTime = createTime;
    this->flowType = flowType;
    this->id = id;
    this->img = std::move(img);
    this->jsonId = jsonId;
    this->text = std::move(text);
    this->userId = userId;
    type = extras.type;
    twinId = extras.twinId;
}

const framework::RecordSchema<UserReport>& UserReport::schema() {
    using R = UserReport;
    static const framework::RecordSchema<R> s{
        field<R>("id", &R::id, Required),
        field<R>("text", &R::text, Required),
        field<R>("createTime", &R::createTime, Required),
        field<R>("type", &R::type),
        field<R>("jsonId", &R::jsonId, Required),
        field<R>("flowType", &R::flowType, Required),
        fields::nullableText<R>("img", &R::img),
        field<R>("userId", &R::userId, Required),
        field<R>("twinId", &R::twinId),
        field<R>("startTime", &R::startTime),
        field<R>("endTime", &R::endTime),
        field<R>("contents", &R::contents),
        field<R>("extend", &R::extend),
        field<R>("kvs", &R::kvs),
        field<R>("status", &R::status),
        field<R>("archiveId", &R::archiveId),
        field<R>("archiveName", &R::archiveName),
        field<R>("twinName", &R::twinName),
        field<R>("userName", &R::userName),
    };
    return s;
}

framework::Json UserReport::toJson() const {
    return schema().write(*this);
}

QString UserReport::createTimeStr() const {
    return framework::formatLocalTime(createTime, QStringLiteral("yyyy-MM-dd HH:mm"));
}

std::optional<ReportExtend> UserReport::header() const {
    if (!extend || extend->isEmpty()) {
        return std::nullopt;
    }
    return framework::fromJson<ReportExtend>(parseJsonTextField(*extend, "extend"));
}

}  // namespace qd::models
