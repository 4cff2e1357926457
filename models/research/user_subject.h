#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// Day key → count for the last 7 days, today first.
using ActivityMap = QList<QPair<QString, qint64>>;

// One research subject (a participant enrolled in a research group) as the backend sends it. The
// writer emits all 39 keys, nulls included, and whatever it emits reads back to the same field
// values: the locked subject mode stores a subject as this JSON text.
struct UserSubject {
    qint64 id = 0;
    qint64 userId = -1;
    std::optional<qint64> clinicalId;
    qint64 researchId = -1;
    QString name;
    int gender = 0;  // 1 male, 2 female
    int age = 0;
    qint64 groupId = 0;
    int status = 0;  // 0 disabled, 1 normal
    std::optional<QString> subjectNum;
    std::optional<QString> subjectIndex;
    std::optional<QString> subjectNo;
    std::optional<QString> remark;
    std::optional<QString> code;
    std::optional<QString> phoneNumber;
    // JSON object texts: day key → number of reports / wearable records of that day.
    std::optional<QString> reportActivity;
    std::optional<QString> deviceActivity;
    qint64 baseTime = 0;  // enrolment, ms since the epoch
    qint64 createTime = 0;
    qint64 updateTime = 0;
    std::optional<QString> researchName;
    std::optional<QString> projectName;
    std::optional<QString> groupName;
    std::optional<qint64> assistantId;
    std::optional<QString> assistantName;
    std::optional<QString> referrerName;
    std::optional<QString> collectionName;
    std::optional<QString> guardianName;
    std::optional<QString> guardianPhone;
    std::optional<QString> caregiverName;
    std::optional<QString> relationship;
    std::optional<QString> familyNum;
    std::optional<qint64> familyAge;
    // Progress figures; below 0 means no figure.
    int mainProgress = -1;
    int mainAverage = -1;
    int subProgress = -1;
    int subAverage = -1;
    int taskProgress = -1;
    int taskTotal = -1;

    static const framework::RecordSchema<UserSubject>& schema();
    // The subject of a JSON object text; nullopt when the text is not an object or not a subject.
    static std::optional<UserSubject> fromJsonText(const QString& text);

    // An 11-character number with its 4th to 7th characters masked; "未绑定" without a number;
    // any other length unchanged.
    QString phoneNumberHide() const;
    // The subject number, or "无编号" when it is null or empty.
    QString subjectNumStr() const;
    // Enrolment time in local time, "yyyy-MM-dd HH:mm".
    QString baseTimeStr() const;
    bool hasIndex() const;
    // Computed once per record from the activity texts and kept, even when the day changes.
    const ActivityMap& reportActivityMap() const;
    const ActivityMap& deviceActivityMap() const;

    // The day key of a moment in local time: the year modulo 100 without leading zeros, then the
    // two-digit month and day (250314 for 14 March 2025).
    static QString dayKey(qint64 msSinceEpoch);

private:
    mutable ActivityMap reportActivityCache_;
    mutable ActivityMap deviceActivityCache_;
};

}  // namespace qd::models

Q_DECLARE_METATYPE(qd::models::UserSubject)
