#include "models/kivo/kivo_activity.h"
#include "framework/core/errors.h"
#include "testing/fake_clock.h"
#include "testing/log_capture.h"
#include "testing/record_test_support.h"

#include <QSet>

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::SqlValue;

QMap<QString, SqlValue> baseRow() {
    return {
        {QStringLiteral("id"), SqlValue(QStringLiteral("1700000000000123"))},
        {QStringLiteral("kivo_id"), SqlValue(QStringLiteral("9"))},
        {QStringLiteral("type"), SqlValue(QStringLiteral("dailyReport"))},
        {QStringLiteral("content"), SqlValue(QStringLiteral("今日随访 3 人"))},
        {QStringLiteral("related_entity_id"), SqlValue()},
        {QStringLiteral("trigger_memory_update"), SqlValue(1)},
        {QStringLiteral("created_at"), SqlValue(qint64(1700000000000))},
        {QStringLiteral("metadata"), SqlValue(QStringLiteral(R"({"source": "report"})"))},
    };
}

QString column(const KivoActivityDbRow& row, const char* name) {
    for (const auto& [key, value] : row) {
        if (key == QLatin1String(name)) {
            return value.isNull() ? QStringLiteral("<null>") : value.toString();
        }
    }
    return QStringLiteral("<missing>");
}

TEST(KivoActivity, IdRuleTable) {
    test::FakeClock clock;
    const qint64 clockMicros = clock.nowMs() * 1000;
    const struct {
        const char* name;
        SqlValue value;
        std::optional<qint64> expected;  // none: a fresh clock id
    } cases[] = {
        {"integer", SqlValue(qint64(77)), 77},
        {"real truncated", SqlValue(-7.9), -7},
        {"decimal text", SqlValue(QStringLiteral("1700000000000123")), 1700000000000123},
        {"negative text", SqlValue(QStringLiteral("-12")), -12},
        {"hashed text", SqlValue(QStringLiteral("a")), KivoActivity::stableTextId(QStringLiteral("a"))},
        {"empty text", SqlValue(QString()), std::nullopt},
        {"null", SqlValue(), std::nullopt},
    };
    for (const auto& c : cases) {
        const qint64 id = KivoActivity::idFromValue(c.value, clock);
        if (c.expected) {
            EXPECT_EQ(id, *c.expected) << c.name;
        } else {
            EXPECT_GE(id, clockMicros) << c.name;
        }
    }
}

TEST(KivoActivity, HashedIdsAreStablePositiveFnv1a) {
    // FNV-1a over the UTF-16 unit 'a' (0x61), bit 63 cleared after every step.
    constexpr quint64 expected = ((0xcbf29ce484222325ULL ^ 0x61) * 0x100000001b3ULL) & 0x7fffffffffffffffULL;
    EXPECT_EQ(KivoActivity::stableTextId(QStringLiteral("a")), qint64(expected));
    const qint64 id = KivoActivity::stableTextId(QStringLiteral("会话-abc-复诊"));
    EXPECT_GT(id, 0);
    EXPECT_EQ(id, KivoActivity::stableTextId(QStringLiteral("会话-abc-复诊")));
    EXPECT_NE(id, KivoActivity::stableTextId(QStringLiteral("会话-abc-复珍")));
}

TEST(KivoActivity, TwoActivitiesOnAFrozenClockKeepDistinctIds) {
    test::FakeClock clock;
    QSet<qint64> ids;
    for (int i = 0; i < 3; ++i) {
        ids.insert(KivoActivity::create(
                       {.type = KivoActivityType::homeConversation, .content = QStringLiteral("x")}, clock)
                       .id);
    }
    ids.insert(KivoActivity::idFromValue(SqlValue(QString()), clock));
    EXPECT_EQ(ids.size(), 4);
    const KivoActivity a = KivoActivity::create(
        {.type = KivoActivityType::dailyReport, .content = QStringLiteral("y"), .triggerMemoryUpdate = true},
        clock);
    EXPECT_EQ(a.timestamp.toMSecsSinceEpoch(), clock.nowMs());
    EXPECT_TRUE(a.metadata.is_object() && a.metadata.empty());
    EXPECT_GE(a.id, clock.nowMs() * 1000);
}

TEST(KivoActivity, RowReadsAndWritesBack) {
    test::FakeClock clock;
    const KivoActivity a = KivoActivity::fromDbRow(baseRow(), clock);
    EXPECT_EQ(a.id, 1700000000000123);
    EXPECT_EQ(a.targetKivoId, QStringLiteral("9"));
    EXPECT_EQ(a.type, KivoActivityType::dailyReport);
    EXPECT_EQ(a.timestamp.toMSecsSinceEpoch(), 1700000000000);
    EXPECT_TRUE(a.triggerMemoryUpdate);
    EXPECT_FALSE(a.relatedEntityId);
    EXPECT_EQ(a.metadata["source"], "report");

    const KivoActivityDbRow row = a.toDbMap(QStringLiteral("12"));
    QStringList keys;
    for (const auto& [key, value] : row) {
        keys << key;
    }
    EXPECT_EQ(keys, (QStringList{"id", "kivo_id", "type", "content", "related_entity_id",
                                 "trigger_memory_update", "created_at", "metadata"}));
    EXPECT_EQ(row[0].second, SqlValue(qint64(1700000000000123)));
    EXPECT_EQ(column(row, "kivo_id"), QStringLiteral("12")) << "the workspace passed in, not the record's";
    EXPECT_EQ(row[5].second, SqlValue(1));
    EXPECT_EQ(row[6].second, SqlValue(qint64(1700000000000)));
    EXPECT_EQ(column(row, "related_entity_id"), QStringLiteral("<null>"));

    QMap<QString, SqlValue> back;
    for (const auto& [key, value] : row) {
        back.insert(key, value);
    }
    EXPECT_EQ(KivoActivity::fromDbRow(back, clock).copyWith(std::nullopt, QStringLiteral("9")), a);
}

TEST(KivoActivity, RowEdgeCases) {
    test::FakeClock clock;
    auto read = [&](const char* column, SqlValue value) {
        QMap<QString, SqlValue> row = baseRow();
        row.insert(QString::fromLatin1(column), std::move(value));
        return KivoActivity::fromDbRow(row, clock);
    };
    EXPECT_EQ(read("type", SqlValue(QStringLiteral("patientConversation"))).type,
              KivoActivityType::clientConversation);
    EXPECT_EQ(column(read("type", SqlValue(QStringLiteral("patientConversation"))).toDbMap("1"), "type"),
              QStringLiteral("clientConversation"));
    EXPECT_EQ(read("type", SqlValue(QStringLiteral("Other"))).type, KivoActivityType::homeConversation);
    EXPECT_FALSE(read("trigger_memory_update", SqlValue(2)).triggerMemoryUpdate);
    EXPECT_FALSE(read("trigger_memory_update", SqlValue()).triggerMemoryUpdate);
    for (const char* bad : {"[1, 2]", "{not json", "", "\"text\""}) {
        const KivoActivity a = read("metadata", SqlValue(QString::fromUtf8(bad)));
        EXPECT_TRUE(a.metadata.is_object() && a.metadata.empty()) << bad;
        EXPECT_EQ(column(a.toDbMap("1"), "metadata"), QStringLiteral("<null>"))
            << "an empty map is stored as null";
    }
    const KivoActivity early = read("created_at", SqlValue(qint64(-1)));
    EXPECT_EQ(early.toDbMap("1")[6].second, SqlValue(qint64(-1)));
    for (const char* column : {"type", "created_at", "content"}) {
        QMap<QString, SqlValue> row = baseRow();
        row.remove(QString::fromLatin1(column));
        EXPECT_EQ(test::failedKey([&] { KivoActivity::fromDbRow(row, clock); }), QString::fromLatin1(column));
    }
    EXPECT_EQ(test::failedKey([&] { read("created_at", SqlValue(QStringLiteral("1700000000000"))); }),
              QStringLiteral("created_at"));
}

TEST(KivoActivity, BadMetadataIsNeverLoggedWithItsText) {
    test::FakeClock clock;
    test::LogCapture log("quillondesk.models.kivo");
    QMap<QString, SqlValue> row = baseRow();
    row.insert(QStringLiteral("metadata"), SqlValue(QStringLiteral("[\"患者李四\"]")));
    KivoActivity::fromDbRow(row, clock);
    EXPECT_FALSE(log.text().contains(QStringLiteral("李四"))) << log.text().toStdString();
}

TEST(KivoActivity, JournalEntryAndTexts) {
    test::FakeClock clock;
    const QDateTime at(QDate(2024, 3, 5), QTime(0, 7));
    KivoActivity a = KivoActivity::create({.type = KivoActivityType::homeConversation,
                                           .content = QStringLiteral("问诊记录"),
                                           .id = 5,
                                           .timestamp = at},
                                          clock);
    EXPECT_EQ(a.toMarkdownEntry(), QStringLiteral("### 00:07 · 对话\n\n问诊记录\n\n"));
    a.type = KivoActivityType::knowledgeCard;
    a.relatedEntityId = QStringLiteral("task-1");
    EXPECT_EQ(a.toMarkdownEntry(), QStringLiteral("### 00:07 · 知识卡片\n\n问诊记录\n\n> 关联: task-1\n\n"));
    EXPECT_TRUE(a.toString().startsWith(
        QStringLiteral("KivoActivity(id: 5, type: knowledgeCard, at: 2024-03-05T00:07")));
    const KivoActivity changed = a.copyWith(QStringLiteral("新内容"), std::nullopt);
    EXPECT_EQ(changed.id, a.id);
    EXPECT_EQ(changed.timestamp, a.timestamp);
    EXPECT_EQ(changed.content, QStringLiteral("新内容"));
}

}  // namespace
}  // namespace qd::models
