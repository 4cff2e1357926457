#include "models/devices/device_merge_detail_data.h"

#include <algorithm>
#include <iterator>

namespace qd::models {

using framework::field;

UserMergeTableRow& MergeTableRows::rowFor(qint64 time) {
    const qint64 minute = keys_.localMinute(time);
    const auto found = byMinute_.constFind(minute);
    if (found != byMinute_.cend()) {
        return rows_[*found];
    }
    byMinute_.insert(minute, rows_.size());
    return rows_.emplace_back(0, MinuteKeyFormatter::text(minute), time);
}

QList<UserMergeTableRow> MergeTableRows::takeSorted() {
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const UserMergeTableRow& a, const UserMergeTableRow& b) { return a.recordTime < b.recordTime; });
    QList<UserMergeTableRow> out(std::make_move_iterator(rows_.begin()), std::make_move_iterator(rows_.end()));
    rows_.clear();
    byMinute_.clear();
    return out;
}

const framework::RecordSchema<DeviceMergeDetailData>& DeviceMergeDetailData::schema() {
    using R = DeviceMergeDetailData;
    static const framework::RecordSchema<R> s{
        field("hrvList", &R::hrvList),
        field("heartRateList", &R::heartRateList),
        field("spo2List", &R::spo2List),
        field("sleepList", &R::sleepList),
        field("stepDetailList", &R::stepDetailList),
        field("totalStepList", &R::totalStepList),
        field("bpList", &R::bpList),
        field("temperatureList", &R::temperatureList),
    };
    return s;
}

namespace {

template <class T>
bool absentOrEmpty(const std::optional<QList<T>>& list) {
    return !list || list->isEmpty();
}

}  // namespace

bool DeviceMergeDetailData::isEmpty() const {
    return absentOrEmpty(hrvList) && absentOrEmpty(heartRateList) && absentOrEmpty(spo2List) &&
           absentOrEmpty(sleepList) && absentOrEmpty(stepDetailList) && absentOrEmpty(bpList) &&
           absentOrEmpty(temperatureList);
}

QString DeviceMergeDetailData::switchSetTimeAndMap(qint64 time, MergeTableRows& rows) {
    minTime = std::min(minTime, time);
    maxTime = std::max(maxTime, time);
    return rows.rowFor(time).datetime;
}

QList<UserMergeTableRow> DeviceMergeDetailData::generateTableData(qint64 startTime, qint64 endTime,
                                                                  const QList<framework::UserDataPtr>& extraRecords) {
    MergeTableRows rows;
    minTime = endTime;
    maxTime = startTime;
    // The grid's own span: like minTime / maxTime, but widened only by times near the query.
    qint64 gridMin = endTime;
    qint64 gridMax = startTime;
    const qint64 nearFrom = startTime - kGridMarginMs;
    const qint64 nearTo = endTime + kGridMarginMs;

    const auto place = [&](qint64 time) -> UserMergeTableRow& {
        minTime = std::min(minTime, time);
        maxTime = std::max(maxTime, time);
        if (time >= nearFrom && time <= nearTo) {
            gridMin = std::min(gridMin, time);
            gridMax = std::max(gridMax, time);
        }
        return rows.rowFor(time);
    };
    const auto fill = [&](const auto& list, auto slot) {
        if (!list) {
            return;
        }
        for (const auto& record : *list) {
            place(record.recordTime).*slot = record;
        }
    };

    fill(hrvList, &UserMergeTableRow::hrvData);
    fill(heartRateList, &UserMergeTableRow::staticHeartData);
    fill(spo2List, &UserMergeTableRow::spo2data);
    if (sleepList) {
        for (const DwdDeviceSleepData& block : *sleepList) {
            place(block.recordTime).sleepData = block;
            for (const DwdDeviceSleepDataItem& item : block.perMinutesQualityWithTime()) {
                place(item.recordTime).sleepQualityData = item;
            }
        }
    }
    fill(stepDetailList, &UserMergeTableRow::detailStepData);
    fill(bpList, &UserMergeTableRow::bloodPressureData);
    fill(temperatureList, &UserMergeTableRow::temperatureData);
    for (const framework::UserDataPtr& record : extraRecords) {
        if (record) {
            place(record->createTime);
        }
    }

    minTime -= kGridMarginMs;
    maxTime += kGridMarginMs;
    const qint64 gridEnd = gridMax + kGridMarginMs;
    for (qint64 t = gridMin - kGridMarginMs; t < gridEnd; t += kGridStepMs) {
        rows.ensureRow(t);
    }
    return rows.takeSorted();
}

}  // namespace qd::models
