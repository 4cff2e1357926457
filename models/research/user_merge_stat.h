#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace qd::framework {
class Clock;
}

namespace qd::models {

struct DeviceMergeDetailData;

// One figure of the wearable statistic, or a group header (empty value).
struct UserMergeStatItem {
    QString label;
    QString value;
    bool isHeader = false;

    friend bool operator==(const UserMergeStatItem&, const UserMergeStatItem&) = default;
};

// The small statistic of a subject's merged wearable lists: heart rate, blood oxygen, steps and
// average sleep per night, with the time range the figures cover. Figures not computed read "--".
struct UserMergeStat {
    qint64 startTime = 0;  // earliest record time seen; starts at the current time
    qint64 endTime = -1;   // latest record time seen
    QString avgHeartRate = QStringLiteral("--");
    QString minHeartRate = QStringLiteral("--");
    QString maxHeartRate = QStringLiteral("--");
    QString minBloodOxygen = QStringLiteral("--");
    QString maxBloodOxygen = QStringLiteral("--");
    QString avgStep = QStringLiteral("--");
    QString maxStep = QStringLiteral("--");
    QString avgSleep = QStringLiteral("--");
    QString avgDeepSleep = QStringLiteral("--");
    QString avgLightSleep = QStringLiteral("--");
    QString avgRemSleep = QStringLiteral("--");
    bool isEmpty = false;  // the data held no measurements (set by `stat`)
    QList<UserMergeStatItem> statList;

    explicit UserMergeStat(qint64 now) : startTime(now) {}

    // A statistic of `data` with its fourteen rows (three of them group headers).
    static UserMergeStat generateStatList(const DeviceMergeDetailData& data);
    static UserMergeStat generateStatList(const DeviceMergeDetailData& data, const framework::Clock& clock);

    // Fills the figures. Sleep averages are per local calendar date that has a sleep record with
    // codes; a record whose codes are not all integers is logged and left out of the sums.
    void stat(const DeviceMergeDetailData& data);

    // "yyyy-MM-dd" in local time, "/" for 0 or less.
    QString startTimeString() const;
    QString endTimeString() const;
    // Empty for empty data; else the range and every figure, one per line.
    QString toString() const;

private:
    void widen(qint64 earliest, qint64 latest) {
        startTime = earliest < startTime ? earliest : startTime;
        endTime = latest > endTime ? latest : endTime;
    }
};

}  // namespace qd::models
