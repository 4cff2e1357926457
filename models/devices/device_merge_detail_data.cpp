#include "models/devices/device_merge_detail_data.h"

#include <algorithm>
#include <limits>
#include <utility>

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

void MergeTableRows::reserve(qsizetype rows) {
    rows_.reserve(std::size_t(rows));
    byMinute_.reserve(rows);
}

QList<UserMergeTableRow> MergeTableRows::takeSorted() {
    // Rows are large; order their indices, then move each row once.
    std::vector<std::pair<qint64, std::size_t>> order;
    order.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        order.emplace_back(rows_[i].recordTime, i);
    }
    std::sort(order.begin(), order.end());
    QList<UserMergeTableRow> out;
    out.reserve(qsizetype(rows_.size()));
    for (const auto& [time, index] : order) {
        out.append(std::move(rows_[index]));
    }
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
qsizetype listSize(const std::optional<QList<T>>& list) {
    return list ? list->size() : 0;
}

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

QList<UserMergeTableRow> DeviceMergeDetailData::generateTableData(
    qint64 startTime, qint64 endTime, const QList<framework::UserDataPtr>& extraRecords) {
    MergeTableRows rows;
    rows.reserve(listSize(hrvList) + listSize(heartRateList) + listSize(spo2List) + listSize(stepDetailList) +
                 listSize(bpList) + listSize(temperatureList) + listSize(sleepList) +
                 qsizetype(extraRecords.size()));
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

    // Saturating: record times come from outside and may sit at either end of the range.
    minTime = minTime < std::numeric_limits<qint64>::min() + kGridMarginMs
                  ? std::numeric_limits<qint64>::min()
                  : minTime - kGridMarginMs;
    maxTime = maxTime > std::numeric_limits<qint64>::max() - kGridMarginMs
                  ? std::numeric_limits<qint64>::max()
                  : maxTime + kGridMarginMs;
    const qint64 gridEnd = gridMax + kGridMarginMs;
    for (qint64 t = gridMin - kGridMarginMs; t < gridEnd; t += kGridStepMs) {
        rows.ensureRow(t);
    }
    return rows.takeSorted();
}

}  // namespace qd::models
