#include "framework/core/json_parse.h"
#include "framework/core/record.h"
#include "models/api/device_api.h"
#include "models/devices/device_merge_data.h"
#include "models/devices/dwd_device_detail_step_data.h"
#include "models/devices/dwd_device_hrv_data.h"
#include "models/devices/dwd_device_sleep_data.h"
#include "models/devices/dwd_device_spo2_data.h"
#include "models/devices/dwd_device_static_heart_data.h"
#include "models/devices/stat_blood_oxygen.h"
#include "models/devices/stat_heart.h"
#include "models/devices/stat_sleep.h"
#include "models/devices/stat_step_detail.h"
#include "models/devices/stat_stress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

// The merged-device reply of the health screens (page size 10000, about 20 MB) read into records on
// a worker, beside the bare JSON parse of the same bytes: the reading should keep at least half the
// parse's rate. While the worker reads, the UI thread's event loop ticks every millisecond; the
// longest gap between two ticks is reported as ui_stall_ms (goal: at most 16).

namespace {

using qd::framework::Json;
using namespace qd::models;

constexpr int kPageSize = 10000;
// The daily statistics pages hold fewer entries; this many bring the reply to about 20 MB.
constexpr int kStatEntries = 5100;
constexpr qint64 kStart = 1'700'000'000'000;

Json page(Json list) {
    const std::size_t total = list.size();
    return Json{{"page", {{"size", kPageSize}, {"total", total}, {"current", 1}}}, {"result", std::move(list)}};
}

template <class T, class Fill>
Json pageOf(int count, Fill fill) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        T record{};
        fill(record, i);
        list.push_back(qd::framework::toJson(record));
    }
    return page(std::move(list));
}

template <class T>
void stat(T& record, int i) {
    record.id = i;
    record.userId = 2001;
    record.createTime = kStart + i * 60'000LL;
    record.dateTime = kStart + i * 86'400'000LL;
    record.tableName = QStringLiteral("stat");
    record.detail = QStringLiteral("[62,64,70,75,71,66,63]");
}

QByteArray buildReply() {
    Json data = Json::object();
    data["hrvPage"] = pageOf<DwdDeviceHrvData>(kPageSize, [](DwdDeviceHrvData& r, int i) {
        r = {12, kStart + i * 60'000LL, 40 + i % 20, 30 + i % 9, 30 + i % 40, 118 + i % 7, 76 + i % 5, 64 + i % 11, false};
    });
    data["heartRatePage"] = pageOf<DwdDeviceStaticHeartData>(
        kPageSize, [](DwdDeviceStaticHeartData& r, int i) { r = {12, kStart + i * 60'000LL, 60 + i % 30, false}; });
    data["bloodOxygenPage"] = pageOf<DwdDeviceSpo2Data>(
        kPageSize, [](DwdDeviceSpo2Data& r, int i) { r = {12, kStart + i * 60'000LL, 95 + i % 4, false}; });
    data["sleepPage"] = pageOf<DwdDeviceSleepData>(kPageSize, [](DwdDeviceSleepData& r, int i) {
        r.deviceId = 12;
        r.recordTime = kStart + i * 300'000LL;
        r.arraySleepQuality = QStringLiteral("1,2,2,3,3,3,4,2,1,1,2,3,3,2,1,4,4,3,2,1");
        r.sleepUnitLength = 5;
    });
    data["stepDetailPage"] = pageOf<DwdDeviceDetailStepData>(kPageSize, [](DwdDeviceDetailStepData& r, int i) {
        r.deviceId = 12;
        r.recordTime = kStart + i * 300'000LL;
        r.calories = 1.25 * (i % 13);
        r.distance = 0.031 * (i % 17);
        r.arraySteps = QStringLiteral("12,30,0,0,45,61,7,0,0,9,18,22,0,3,5,40,52,11,0,0");
    });
    for (const char* window : {"stat7", "stat14"}) {
        const std::string w(window);
        data[w + "StressPage"] = pageOf<StatStress>(kStatEntries, [](StatStress& r, int i) { stat(r, i); });
        data[w + "BloodOxygenPage"] = pageOf<StatBloodOxygen>(kStatEntries, [](StatBloodOxygen& r, int i) { stat(r, i); });
        data[w + "SleepPage"] = pageOf<StatSleep>(kStatEntries, [](StatSleep& r, int i) { stat(r, i); });
        data[w + "StepDetailPage"] = pageOf<StatStepDetail>(kStatEntries, [](StatStepDetail& r, int i) { stat(r, i); });
        data[w + "HeartPage"] = pageOf<StatHeart>(kStatEntries, [](StatHeart& r, int i) { stat(r, i); });
    }
    const Json envelope = {{"code", 200}, {"errorMsg", ""}, {"data", std::move(data)}};
    return QByteArray::fromStdString(envelope.dump());
}

const QByteArray& reply() {
    static const QByteArray bytes = buildReply();
    return bytes;
}

void BM_MergeReply_JsonParse(benchmark::State& state) {
    const QByteArray& bytes = reply();
    for (auto _ : state) {
        const Json parsed = qd::framework::parseJson(QByteArrayView(bytes));
        benchmark::DoNotOptimize(parsed.size());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
    state.counters["reply_mb"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_MergeReply_JsonParse)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads the records on a worker into `out` and ends the waiting loop; the arguments are owned by
// the frame.
QCoro::Task<> readRecords(Json data, std::shared_ptr<std::optional<DeviceMergeData>> out, bool* finished,
                          QEventLoop* waiting) {
    *out = co_await readMergeDataInWorker(std::move(data));
    *finished = true;
    waiting->quit();
}

// Ticks every millisecond on the calling thread's event loop and keeps the longest gap between two
// ticks (or since the last tick, when asked).
class StallMeter {
public:
    StallMeter() {
        clock_.start();
        tick_.setInterval(1);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        tick_.start();
    }
    qint64 elapsedMs() const { return clock_.elapsed(); }
    qint64 longestGapMs() const { return std::max(longest_, clock_.elapsed() - last_); }

private:
    QElapsedTimer clock_;
    QTimer tick_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// The longest tick gap of an idle event loop over `ms`: what the machine's own scheduling costs the
// UI thread, for comparison with ui_stall_ms.
qint64 idleStallMs(qint64 ms) {
    QEventLoop loop;
    StallMeter meter;
    QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
    loop.exec();
    return meter.longestGapMs();
}

void BM_MergeReply_RecordsInWorker(benchmark::State& state) {
    const QByteArray& bytes = reply();
    double worstStallMs = 0;
    double worstIdleMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Json body = qd::framework::parseJson(QByteArrayView(bytes));
        state.ResumeTiming();
        auto records = std::make_shared<std::optional<DeviceMergeData>>();
        bool done = false;
        QEventLoop loop;
        StallMeter meter;
        auto task = readRecords(std::move(body["data"]), records, &done, &loop);
        if (!done) {
            loop.exec();
        }
        worstStallMs = std::max(worstStallMs, double(meter.longestGapMs()));
        if (!*records || (*records)->heartRatePage->result->size() != kPageSize) {
            state.SkipWithError("the records were not read");
        }
        // The screen keeps the records; letting go of them is not part of the reading.
        state.PauseTiming();
        records.reset();
        worstIdleMs = std::max(worstIdleMs, double(idleStallMs(meter.elapsedMs())));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
    state.counters["ui_stall_ms"] = worstStallMs;
    state.counters["idle_stall_ms"] = worstIdleMs;
}
BENCHMARK(BM_MergeReply_RecordsInWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
