#include "models/research/user_subject.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"

#include <QDateTime>

namespace qd::models {

using framework::field;
using framework::Required;

namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

ActivityMap buildActivityMap(const std::optional<QString>& text) {
    ActivityMap map;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int day = 0; day < 7; ++day) {
        map.append({UserSubject::dayKey(now - day * kDayMs), 0});
    }
    if (!text || text->isEmpty()) {
        return map;
    }
    // Only objects with integer values are defined; anything else leaves the zeros.
    const framework::Json counts = framework::parseJson(text->toStdString());
    if (!counts.is_object()) {
        return map;
    }
    for (auto& [key, count] : map) {
        const auto it = counts.find(key.toStdString());
        if (it != counts.end() && it->is_number_integer()) {
            count = it->get<qint64>();
        }
    }
    return map;
}

}  // namespace

const framework::RecordSchema<UserSubject>& UserSubject::schema() {
    static const framework::RecordSchema<UserSubject> s{
        field("id", &UserSubject::id, Required),
        field("userId", &UserSubject::userId),
        field("clinicalId", &UserSubject::clinicalId),
        field("researchId", &UserSubject::researchId),
        field("name", &UserSubject::name, Required),
        field("gender", &UserSubject::gender, Required),
        field("age", &UserSubject::age, Required),
        field("groupId", &UserSubject::groupId, Required),
        field("status", &UserSubject::status, Required),
        field("subjectNum", &UserSubject::subjectNum),
        field("subjectIndex", &UserSubject::subjectIndex),
        field("subjectNo", &UserSubject::subjectNo),
        field("remark", &UserSubject::remark),
        field("code", &UserSubject::code),
        field("phoneNumber", &UserSubject::phoneNumber),
        field("reportActivity", &UserSubject::reportActivity),
        field("deviceActivity", &UserSubject::deviceActivity),
        field("baseTime", &UserSubject::baseTime, Required),
        field("createTime", &UserSubject::createTime, Required),
        field("updateTime", &UserSubject::updateTime, Required),
        field("researchName", &UserSubject::researchName),
        field("projectName", &UserSubject::projectName),
        field("groupName", &UserSubject::groupName),
        field("assistantId", &UserSubject::assistantId),
        field("assistantName", &UserSubject::assistantName),
        field("referrerName", &UserSubject::referrerName),
        field("collectionName", &UserSubject::collectionName),
        field("guardianName", &UserSubject::guardianName),
        field("guardianPhone", &UserSubject::guardianPhone),
        field("caregiverName", &UserSubject::caregiverName),
        field("relationship", &UserSubject::relationship),
        field("familyNum", &UserSubject::familyNum),
        field("familyAge", &UserSubject::familyAge),
        field("mainProgress", &UserSubject::mainProgress),
        field("mainAverage", &UserSubject::mainAverage),
        field("subProgress", &UserSubject::subProgress),
        field("subAverage", &UserSubject::subAverage),
        field("taskProgress", &UserSubject::taskProgress),
        field("taskTotal", &UserSubject::taskTotal),
    };
    return s;
}

std::optional<UserSubject> UserSubject::fromJsonText(const QString& text) {
    const framework::Json json = framework::parseJson(framework::toStdString(text));
    if (!json.is_object()) {
        return std::nullopt;
    }
    try {
        return framework::fromJson<UserSubject>(json);
    } catch (const framework::JsonError&) {
        return std::nullopt;
    }
}

QString UserSubject::phoneNumberHide() const {
    if (!phoneNumber) {
        return QStringLiteral("未绑定");
    }
    if (phoneNumber->size() == 11) {
        return phoneNumber->left(3) + QStringLiteral("****") + phoneNumber->right(4);
    }
    return *phoneNumber;
}

QString UserSubject::subjectNumStr() const {
    return subjectNum && !subjectNum->isEmpty() ? *subjectNum : QStringLiteral("无编号");
}

QString UserSubject::baseTimeStr() const {
    return QDateTime::fromMSecsSinceEpoch(baseTime).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

bool UserSubject::hasIndex() const {
    return subjectIndex && !subjectIndex->isEmpty();
}

const ActivityMap& UserSubject::reportActivityMap() const {
    if (reportActivityCache_.isEmpty()) {
        reportActivityCache_ = buildActivityMap(reportActivity);
    }
    return reportActivityCache_;
}

const ActivityMap& UserSubject::deviceActivityMap() const {
    if (deviceActivityCache_.isEmpty()) {
        deviceActivityCache_ = buildActivityMap(deviceActivity);
    }
    return deviceActivityCache_;
}

QString UserSubject::dayKey(qint64 msSinceEpoch) {
    const QDate date = QDateTime::fromMSecsSinceEpoch(msSinceEpoch).date();
    return QString::number(date.year() % 100) + QStringLiteral("%1%2")
                                                    .arg(date.month(), 2, 10, QLatin1Char('0'))
                                                    .arg(date.day(), 2, 10, QLatin1Char('0'));
}

}  // namespace qd::models
