#include "framework/core/canonical_json.h"
#include "framework/core/json_parse.h"
#include "framework/core/record.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <string>

namespace {

using qd::framework::field;
using qd::framework::Json;
using qd::framework::OmitIfNull;
using qd::framework::RecordSchema;
using qd::framework::Required;

struct BenchOwner {
    qint64 id = -1;
    QString name;
    int level = 0;
    static const RecordSchema<BenchOwner>& schema();
};

// Shaped like the account and subject records the backend sends.
struct BenchRecord {
    qint64 id = -1;
    int type = 0;
    int status = 0;
    double score = 0.0;
    bool active = false;
    bool verified = false;
    QString title;
    QString nickName;
    QString description;
    qint64 createTime = 0;
    std::optional<QString> phone;
    QList<QString> tags;
    BenchOwner owner;
    static const RecordSchema<BenchRecord>& schema();
};

const RecordSchema<BenchOwner>& BenchOwner::schema() {
    static const RecordSchema<BenchOwner> s{
        field("id", &BenchOwner::id, Required),
        field("name", &BenchOwner::name),
        field("level", &BenchOwner::level),
    };
    return s;
}

const RecordSchema<BenchRecord>& BenchRecord::schema() {
    static const RecordSchema<BenchRecord> s{
        field("id", &BenchRecord::id, Required),
        field("type", &BenchRecord::type, Required),
        field("status", &BenchRecord::status, Required),
        field("score", &BenchRecord::score),
        field("active", &BenchRecord::active),
        field("verified", &BenchRecord::verified),
        field("title", &BenchRecord::title),
        field("nickName", &BenchRecord::nickName),
        field("description", &BenchRecord::description),
        field("createTime", &BenchRecord::createTime),
        field("phone", &BenchRecord::phone, OmitIfNull),
        field("tags", &BenchRecord::tags),
        field("owner", &BenchRecord::owner),
    };
    return s;
}

QList<BenchRecord> sampleRecords(qsizetype count) {
    QList<BenchRecord> records;
    records.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        BenchRecord r;
        r.id = 100000 + i;
        r.type = int(i % 5);
        r.status = int(i % 11);
        r.score = double(i % 1000) / 7.0;
        r.active = i % 2 == 0;
        r.verified = i % 3 == 0;
        r.title = QStringLiteral("Sleep study follow-up %1").arg(i);
        r.nickName = QStringLiteral("受试者%1号").arg(i);
        r.description =
            QStringLiteral("夜间血氧饱和度监测，第%1次随访；HRV within normal range.").arg(i % 40);
        r.createTime = 1700000000000 + i * 60000;
        if (i % 4 != 0) {
            r.phone = QStringLiteral("1380013%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
        }
        r.tags = {QStringLiteral("睡眠"), QStringLiteral("cohort-%1").arg(i % 17),
                  QStringLiteral("wearable")};
        r.owner.id = 5000 + i % 300;
        r.owner.name = QStringLiteral("王医生");
        r.owner.level = int(i % 4);
        records.append(std::move(r));
    }
    return records;
}

// About 10 MB of JSON text.
constexpr qsizetype kRecordCount = 28000;

const std::string& sampleText(bool shuffledKeys) {
    static const auto build = [](bool shuffled) {
        const QList<BenchRecord> records = sampleRecords(kRecordCount);
        Json array = qd::framework::listToJson(records);
        if (shuffled) {
            // Keys out of declared order take the lookup table instead of the in-order guess.
            for (Json& item : array) {
                Json reversed = Json::object();
                auto& members = static_cast<Json::object_t::Container&>(*item.get_ptr<Json::object_t*>());
                for (auto it = members.rbegin(); it != members.rend(); ++it) {
                    reversed[it->first] = it->second;
                }
                item = std::move(reversed);
            }
        }
        return array.dump();
    };
    static const std::string inOrder = build(false);
    static const std::string reversed = build(true);
    return shuffledKeys ? reversed : inOrder;
}

void BM_RecordsParseOnly(benchmark::State& state) {
    const std::string& text = sampleText(false);
    for (auto _ : state) {
        Json json = Json::parse(text);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_RecordsParseOnly)->Unit(benchmark::kMillisecond);

void parseAndRead(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        QList<BenchRecord> records = qd::framework::listFromJson<BenchRecord>(Json::parse(text));
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_RecordsParseAndRead(benchmark::State& state) {
    parseAndRead(state, sampleText(false));
}
BENCHMARK(BM_RecordsParseAndRead)->Unit(benchmark::kMillisecond);

void BM_RecordsParseAndReadKeysReversed(benchmark::State& state) {
    parseAndRead(state, sampleText(true));
}
BENCHMARK(BM_RecordsParseAndReadKeysReversed)->Unit(benchmark::kMillisecond);

// The conversion alone, on an already parsed document.
void readParsed(benchmark::State& state, const std::string& text) {
    const Json json = Json::parse(text);
    for (auto _ : state) {
        QList<BenchRecord> records = qd::framework::listFromJson<BenchRecord>(json);
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_RecordsReadParsed(benchmark::State& state) {
    readParsed(state, sampleText(false));
}
BENCHMARK(BM_RecordsReadParsed)->Unit(benchmark::kMillisecond);

void BM_RecordsReadParsedKeysReversed(benchmark::State& state) {
    readParsed(state, sampleText(true));
}
BENCHMARK(BM_RecordsReadParsedKeysReversed)->Unit(benchmark::kMillisecond);

// What the depth cap of the one parse entry costs the parse-and-read above: the same text read
// through parseJson (capped) and through the library's own parse (not), alternating in rounds so
// that load on a shared machine falls on both alike. cost_% is the capped time over the other.
void BM_RecordsDepthCapCost(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& text = sampleText(false);
    Clock::duration plain{};
    Clock::duration capped{};
    for (auto _ : state) {
        for (int round = 0; round < 40; ++round) {
            const auto t0 = Clock::now();
            QList<BenchRecord> a = qd::framework::listFromJson<BenchRecord>(Json::parse(text));
            benchmark::DoNotOptimize(a);
            const auto t1 = Clock::now();
            QList<BenchRecord> b = qd::framework::listFromJson<BenchRecord>(qd::framework::parseJson(text));
            benchmark::DoNotOptimize(b);
            const auto t2 = Clock::now();
            plain += t1 - t0;
            capped += t2 - t1;
        }
    }
    const double plainMs = std::chrono::duration<double, std::milli>(plain).count();
    const double cappedMs = std::chrono::duration<double, std::milli>(capped).count();
    state.counters["uncapped_ms"] = plainMs;
    state.counters["capped_ms"] = cappedMs;
    state.counters["cost_%"] = (cappedMs / plainMs - 1) * 100;
}
BENCHMARK(BM_RecordsDepthCapCost)->Unit(benchmark::kSecond)->Iterations(1);

void BM_RecordsWriteAndDump(benchmark::State& state) {
    const QList<BenchRecord> records = sampleRecords(kRecordCount);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = qd::framework::listToJson(records).dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_RecordsWriteAndDump)->Unit(benchmark::kMillisecond);

void BM_CanonicalJson(benchmark::State& state) {
    const Json json = Json::parse(sampleText(false));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray text = qd::framework::canonicalJson(json, qd::framework::KeyOrder::Sorted);
        bytes = std::size_t(text.size());
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_CanonicalJson)->Unit(benchmark::kMillisecond);

}  // namespace
