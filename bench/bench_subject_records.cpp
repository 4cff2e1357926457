// A subject's records: a 10,000-element mixed list read through the user-data factory beside a
// bare parse of the same bytes (goal: at least half the rate); the wearable statistic over 90 days
// of minute data beside a plain split-and-sum loop over it (goal: within 1.5x); the merged list of
// 2,000 results and summaries beside a sort of the same records by creation time (goal: within 2x).

#include "framework/core/json_parse.h"
#include "framework/models/user_data/user_data_factory.h"
#include "models/devices/device_merge_detail_data.h"
#include "models/research/convert_to_user_data.h"
#include "models/research/user_merge_stat.h"
#include "models/research/user_task_merge_data.h"
#include "testing/subject_data_generator.h"

#include <QStringView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

using qd::framework::Json;
using qd::framework::UserDataPtr;

const std::string& mixedListText() {
    static const std::string text = qd::test::SubjectDataGenerator(1).mixedList(10000).dump();
    return text;
}

void BM_MixedListBareParse(benchmark::State& state) {
    const std::string& text = mixedListText();
    for (auto _ : state) {
        Json json = Json::parse(text);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["MB"] = double(text.size()) / 1e6;
}
BENCHMARK(BM_MixedListBareParse)->Unit(benchmark::kMillisecond);

void BM_MixedListThroughFactory(benchmark::State& state) {
    qd::models::registerUserDataKinds(qd::framework::UserDataFactory::shared());
    const std::string& text = mixedListText();
    for (auto _ : state) {
        auto records = qd::framework::UserDataFactory::shared().readList(qd::framework::parseJson(text));
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_MixedListThroughFactory)->Unit(benchmark::kMillisecond);

const qd::models::DeviceMergeDetailData& ninetyDays() {
    static const qd::models::DeviceMergeDetailData data = qd::test::SubjectDataGenerator(2).wearableLists(90);
    return data;
}

// The floor: one pass over the same lists that sums, keeps extremes and splits every night's codes.
void BM_WearableSplitAndSum(benchmark::State& state) {
    const auto& data = ninetyDays();
    for (auto _ : state) {
        qint64 sum = 0, low = 10000, high = 0, oxygenLow = 10000, steps = 0, minutes = 0, deep = 0;
        for (const auto& r : *data.heartRateList) {
            sum += r.onceHeartValue;
            low = std::min(low, r.onceHeartValue);
            high = std::max(high, r.onceHeartValue);
        }
        for (const auto& r : *data.spo2List) {
            oxygenLow = std::min(oxygenLow, r.bloodOxygen);
        }
        for (const auto& r : *data.totalStepList) {
            steps += r.totalStep;
        }
        for (const auto& r : *data.sleepList) {
            for (const QStringView piece : QStringView(r.arraySleepQuality).split(u',')) {
                const qint64 code = piece.toLongLong();
                deep += code == 1 ? 1 : 0;
                ++minutes;
            }
        }
        benchmark::DoNotOptimize(sum + low + high + oxygenLow + steps + minutes + deep);
    }
    state.counters["records"] = double(data.heartRateList->size());
}
BENCHMARK(BM_WearableSplitAndSum)->Unit(benchmark::kMicrosecond);

void BM_WearableStatList(benchmark::State& state) {
    const auto& data = ninetyDays();
    for (auto _ : state) {
        auto stat = qd::models::UserMergeStat::generateStatList(data);
        benchmark::DoNotOptimize(stat);
    }
}
BENCHMARK(BM_WearableStatList)->Unit(benchmark::kMicrosecond);

qd::models::UserTaskMergeData& twoThousandRecords() {
    static auto data = qd::framework::fromJson<qd::models::UserTaskMergeData>(
        qd::test::SubjectDataGenerator(3, 1714694400000LL, 90).taskMergeData(50, 1000, 1000));
    return data;
}

// The floor: the same records copied into one list and sorted by creation time.
void BM_TaskMergeSortOnly(benchmark::State& state) {
    const auto& data = twoThousandRecords();
    for (auto _ : state) {
        std::vector<UserDataPtr> records;
        records.reserve(std::size_t(data.userQuizList.size() + data.userSummaryList.size()));
        records.insert(records.end(), data.userQuizList.cbegin(), data.userQuizList.cend());
        records.insert(records.end(), data.userSummaryList.cbegin(), data.userSummaryList.cend());
        std::sort(records.begin(), records.end(),
                  [](const UserDataPtr& a, const UserDataPtr& b) { return a->createTime < b->createTime; });
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_TaskMergeSortOnly)->Unit(benchmark::kMicrosecond);

void BM_TaskMergeList(benchmark::State& state) {
    auto& data = twoThousandRecords();
    for (auto _ : state) {
        data.clean();
        benchmark::DoNotOptimize(data.list());
    }
    state.counters["kept"] = double(data.list().size());
}
BENCHMARK(BM_TaskMergeList)->Unit(benchmark::kMicrosecond);

}  // namespace
