#include "tessary/widgets/resource/csv_preview_data.h"
#include "tessary/widgets/resource/csv_preview_table.h"

#include <QRandomGenerator>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

struct CsvCase {
    const char* name;
    const char* text;
    QStringList headers;
    QList<QStringList> rows;
    qint64 total;
};

TEST(CsvPreviewData, ReadsByTheRules) {
    const QList<CsvCase> cases{
        {"empty", "", {}, {}, 0},
        {"header only", "a,b", {"a", "b"}, {}, 0},
        {"lf with final ending", "a,b\n1,2\n", {"a", "b"}, {{"1", "2"}}, 1},
        {"crlf with final ending", "a,b\r\n1,2\r\n", {"a", "b"}, {{"1", "2"}}, 1},
        {"lone lf inside a crlf text continues the record", "a,b\r\nx\ny,z\r\n", {"a", "b"}, {{"x\ny", "z"}}, 1},
        {"a lone cr stays in the cell", "a\rb\nc\n", {"a\rb"}, {{"c"}}, 1},
        {"quoted separators and line breaks", "h\n\"x,y\nz\",w\n", {"h"}, {{"x,y\nz", "w"}}, 1},
        {"doubled quotes", "h\n\"say \"\"hi\"\"\"\n", {"h"}, {{"say \"hi\""}}, 1},
        {"quote inside an unquoted cell is text", "h\nab\"c,d\n", {"h"}, {{"ab\"c", "d"}}, 1},
        {"a quote followed by text stays in the cell", "h\n\"a\"b\",c\n", {"h"}, {{"a\"b", "c"}}, 1},
        {"unterminated quote reads to the end", "h\n\"abc,\ndef", {"h"}, {{"abc,\ndef"}}, 1},
        {"empty line is one empty cell", "a\n\nb\n", {"a"}, {{""}, {"b"}}, 2},
        {"ragged rows", "a,b\n1,2,3\n4\n", {"a", "b"}, {{"1", "2", "3"}, {"4"}}, 2},
        {"numbers stay text", "n\n007\n1e3\n", {"n"}, {{"007"}, {"1e3"}}, 2},
        {"unicode", "名称,值\n睡眠,7.5\n", {"名称", "值"}, {{"睡眠", "7.5"}}, 1},
    };
    for (const CsvCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvPreviewData data = CsvPreviewData::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(data.headers, c.headers);
        EXPECT_EQ(data.rows, c.rows);
        EXPECT_EQ(data.totalRows, c.total);
        // The fast count agrees with the record reader.
        const QByteArray bytes(c.text);
        const qint64 records = CsvPreviewData::countRecords(bytes, CsvPreviewData::lineEndingOf(bytes));
        EXPECT_EQ(records, c.headers.isEmpty() && c.total == 0 ? 0 : c.total + 1);
    }
}

QString rowsText(int rows, const char* ending) {
    QString text = QStringLiteral("id,name") + QString::fromLatin1(ending);
    for (int i = 1; i <= rows; ++i) {
        text += QStringLiteral("%1,\"row %1, quoted\"").arg(i) + QString::fromLatin1(ending);
    }
    return text;
}

TEST(CsvPreviewData, KeepsTwoHundredRowsAndCountsAll) {
    struct Case {
        int rows;
        qsizetype shown;
        const char* line;
    };
    for (const Case& c : {Case{200, 200, "共 200 行"}, Case{201, 200, "共 201 行，预览前 200 行"},
                          Case{350, 200, "共 350 行，预览前 200 行"}, Case{12, 12, "共 12 行"}, Case{0, 0, "共 0 行"}}) {
        for (const char* ending : {"\n", "\r\n"}) {
            SCOPED_TRACE(c.rows);
            const CsvPreviewData data = CsvPreviewData::parse(rowsText(c.rows, ending));
            EXPECT_EQ(data.rows.size(), c.shown);
            EXPECT_EQ(data.totalRows, c.rows);
            EXPECT_EQ(CsvPreviewTable::countLineFor(data), QString::fromUtf8(c.line));
            if (c.shown > 0) {
                EXPECT_EQ(data.rows.last().last(), QStringLiteral("row %1, quoted").arg(c.shown));
            }
        }
    }
}

// The block counter takes quotes in pairs and falls back to reading them one by one; either way it
// must count what the record reader reads, across block boundaries and with malformed quoting.
TEST(CsvPreviewData, FastCountAgreesWithTheReader) {
    QRandomGenerator random(7);
    const char alphabet[] = {'a', ',', '"', '\n', '\r', 'b', ',', '"', '\n'};
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        const int length = random.bounded(0, 400);
        // Every third text is well formed (quoted cells, both endings), the rest are random.
        if (round % 3 == 0) {
            const char* ending = round % 2 ? "\r\n" : "\n";
            while (bytes.size() < length) {
                bytes += random.bounded(2) ? QByteArray("\"x, \"\"y\"\"\n z\"") : QByteArray("plain");
                bytes += random.bounded(3) ? "," : ending;
            }
        } else {
            for (int i = 0; i < length; ++i) {
                bytes += alphabet[random.bounded(int(sizeof alphabet))];
            }
        }
        for (const CsvLineEnding ending : {CsvLineEnding::lf, CsvLineEnding::crlf}) {
            const CsvPreviewData all = CsvPreviewData::parseUtf8(bytes, 1 << 20, true, ending);
            const qint64 read = all.headers.isEmpty() && all.rows.isEmpty() && bytes.isEmpty() ? 0 : all.rows.size() + 1;
            ASSERT_EQ(CsvPreviewData::countRecords(bytes, ending), read) << bytes.toStdString();
        }
    }
}

TEST(CsvPreviewData, HeadPreviewLeavesTheCountOpen) {
    const QByteArray bytes = rowsText(500, "\n").toUtf8();
    const CsvPreviewData head = CsvPreviewData::parseUtf8(bytes, 200, false);
    EXPECT_EQ(head.rows.size(), 200);
    EXPECT_FALSE(head.totalRows.has_value());
    EXPECT_EQ(CsvPreviewTable::countLineFor(head), QStringLiteral("正在统计行数，预览前 200 行"));
}

TEST(CsvPreviewTable, ShowsHeaderRowsAndFillsRaggedRows) {
    CsvPreviewTable empty(QString{});
    EXPECT_EQ(empty.countLine(), QStringLiteral("(空文件)"));
    EXPECT_EQ(empty.table(), nullptr);

    CsvPreviewTable table(QStringLiteral("a,b\n1,2,3\n4\n"));
    ASSERT_NE(table.table(), nullptr);
    EXPECT_EQ(table.countLine(), QStringLiteral("共 2 行"));
    EXPECT_EQ(table.table()->columnCount(), 3);
    EXPECT_EQ(table.table()->rowCount(), 3);
    EXPECT_EQ(table.table()->item(0, 2)->text(), QString());
    EXPECT_TRUE(table.table()->item(0, 0)->font().bold() || table.table()->item(0, 0)->font().weight() >= QFont::DemiBold);
    EXPECT_EQ(table.table()->item(1, 2)->text(), QStringLiteral("3"));
    EXPECT_EQ(table.table()->item(2, 1)->text(), QString());
    EXPECT_EQ(table.table()->item(2, 2)->text(), QString());

    table.setCsvText(QStringLiteral("x\n007\n"));
    EXPECT_EQ(table.table()->item(1, 0)->text(), QStringLiteral("007"));
    EXPECT_EQ(table.countLine(), QStringLiteral("共 1 行"));
}

}  // namespace
}  // namespace qd::tessary
