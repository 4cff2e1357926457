// Wearable, chart and text records read from JSON text: the merged device data with its
// per-minute table (over a fixed one-day query, as the overview screen asks), device logs,
// chart colours, and the chunk and summary texts that records decode on demand.

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/core/record.h"
#include "fuzz/fuzz_support.h"
#include "models/charts/chart_option.h"
#include "models/devices/device_info.h"
#include "models/devices/device_merge_data.h"
#include "models/devices/device_merge_detail_data.h"
#include "models/user/user_summary.h"
#include "models/warehouse/dwd_chunk_jsonl.h"

#include <string_view>

using namespace qd::framework;
using namespace qd::models;

namespace {

constexpr qint64 kQueryStart = 1'700'000'000'000;
constexpr qint64 kQueryEnd = kQueryStart + 86'400'000;
// Rows beyond the records' own come only from the grid around the query.
constexpr qsizetype kGridRowsAtMost = (kQueryEnd - kQueryStart + 4 * DeviceMergeDetailData::kGridMarginMs) /
                                          DeviceMergeDetailData::kGridStepMs +
                                      2;

template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const qd::framework::Error&) {
    }
}

qsizetype recordCount(const DeviceMergeDetailData& data) {
    qsizetype n = 0;
    const auto add = [&n](const auto& list) { n += list ? list->size() : 0; };
    add(data.hrvList);
    add(data.heartRateList);
    add(data.spo2List);
    add(data.stepDetailList);
    add(data.bpList);
    add(data.temperatureList);
    if (data.sleepList) {
        for (const auto& block : *data.sleepList) {
            n += 1 + block.arraySleepQuality.size();
        }
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json json = parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (json.is_discarded()) {
        return 0;
    }
    guarded([&] { (void)DeviceMergeData::fromJson(json); });
    guarded([&] {
        DeviceMergeDetailData detail = fromJson<DeviceMergeDetailData>(json);
        (void)toJson(detail).dump(-1, ' ', false, Json::error_handler_t::replace);
        const auto rows = detail.generateTableData(kQueryStart, kQueryEnd);
        if (rows.size() > recordCount(detail) + kGridRowsAtMost) {
            qd::fuzz::fail("the per-minute table outgrew its records and the query's grid");
        }
    });
    guarded([&] {
        const auto info = fromJson<DeviceInfo>(json);
        (void)info.logList();
        (void)info.reportColor();
    });
    guarded([&] {
        auto option = fromJson<ChartOption>(json);
        ChartOptionSeries::assignChartColors(option.series, option.xAxis.data);
    });
    guarded([&] { (void)fromJson<DwdChunkJsonl>(json).message(); });
    guarded([&] { (void)fromJson<UserSummary>(json).categories(); });
    return 0;
}
