#include "models/devices/device_merge_detail_data.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// The per-minute wearable table over a week of minute data (heart rate, oxygen, HRV and
// temperature every minute, one sleep block a night), beside a plain pass that puts the same
// records into rows by minute and sorts them: the table's own work (minute keys, filler grid,
// sleep stages) should stay within 3x of that.

namespace {

using qd::models::DeviceMergeDetailData;
using qd::models::DwdDeviceHrvData;
using qd::models::DwdDeviceSleepData;
using qd::models::DwdDeviceSpo2Data;
using qd::models::DwdDeviceStaticHeartData;
using qd::models::DwdDeviceTemperatureData;
using qd::models::UserMergeTableRow;

constexpr qint64 kMinute = 60'000;
constexpr int kDays = 7;
constexpr int kMinutes = kDays * 24 * 60;

struct Week {
    qint64 start = 0;
    qint64 end = 0;
    DeviceMergeDetailData data;
};

const Week& week() {
    static const Week w = [] {
        Week out;
        out.start = QDateTime(QDate(2025, 3, 3), QTime(0, 0)).toMSecsSinceEpoch();
        out.end = out.start + kDays * 86'400'000LL - 1;
        QList<DwdDeviceHrvData> hrv;
        QList<DwdDeviceStaticHeartData> heart;
        QList<DwdDeviceSpo2Data> oxygen;
        QList<DwdDeviceTemperatureData> temperature;
        for (int i = 0; i < kMinutes; ++i) {
            const qint64 t = out.start + i * kMinute + 17'000;
            hrv.append({1, t, 40 + i % 20, 1, 30, 120, 80, 66, false});
            heart.append({1, t, 60 + i % 30, false});
            oxygen.append({1, t, 95 + i % 4, false});
            temperature.append({1, t, 36.2, 0, 0, false});
        }
        QList<DwdDeviceSleepData> sleep;
        for (int d = 0; d < kDays; ++d) {
            QString codes;
            for (int m = 0; m < 480; ++m) {
                codes += (m ? QStringLiteral(",") : QString()) + QString::number(1 + m % 4);
            }
            sleep.append({1, out.start + d * 86'400'000LL + 22 * 60 * kMinute, codes, 1});
        }
        out.data.hrvList = hrv;
        out.data.heartRateList = heart;
        out.data.spo2List = oxygen;
        out.data.temperatureList = temperature;
        out.data.sleepList = sleep;
        return out;
    }();
    return w;
}

void BM_GenerateTableData(benchmark::State& state) {
    const Week& w = week();
    for (auto _ : state) {
        DeviceMergeDetailData data = w.data;
        auto rows = data.generateTableData(w.start, w.end);
        benchmark::DoNotOptimize(rows.data());
        state.counters["rows"] = double(rows.size());
    }
}
BENCHMARK(BM_GenerateTableData)->Unit(benchmark::kMillisecond);

// The baseline: the same records into one row per UTC minute, sorted, nothing else.
void BM_BucketByMinute(benchmark::State& state) {
    const Week& w = week();
    for (auto _ : state) {
        std::vector<UserMergeTableRow> rows;
        QHash<qint64, std::size_t> byMinute;
        rows.reserve(5 * kMinutes);
        byMinute.reserve(5 * kMinutes);
        const auto rowFor = [&](qint64 time) -> UserMergeTableRow& {
            const qint64 minute = time / kMinute;
            const auto found = byMinute.constFind(minute);
            if (found != byMinute.cend()) {
                return rows[*found];
            }
            byMinute.insert(minute, rows.size());
            return rows.emplace_back(0, QString(), time);
        };
        for (const auto& r : *w.data.hrvList) {
            rowFor(r.recordTime).hrvData = r;
        }
        for (const auto& r : *w.data.heartRateList) {
            rowFor(r.recordTime).staticHeartData = r;
        }
        for (const auto& r : *w.data.spo2List) {
            rowFor(r.recordTime).spo2data = r;
        }
        for (const auto& r : *w.data.sleepList) {
            rowFor(r.recordTime).sleepData = r;
        }
        for (const auto& r : *w.data.temperatureList) {
            rowFor(r.recordTime).temperatureData = r;
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const UserMergeTableRow& a, const UserMergeTableRow& b) {
                             return a.recordTime < b.recordTime;
                         });
        benchmark::DoNotOptimize(rows.data());
        state.counters["rows"] = double(rows.size());
    }
}
BENCHMARK(BM_BucketByMinute)->Unit(benchmark::kMillisecond);

}  // namespace
