#include "models/dataset/dataset_file.h"
#include "framework/core/errors.h"
#include "models/dataset/file_text.h"
#include "models/dataset/pre_train_text_json.h"
#include "testing/log_capture.h"
#include "testing/run_task.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::models {
namespace {

QList<qint64> badLines(const DatasetLoad& load) {
    QList<qint64> lines;
    for (const DatasetLineError& e : load.errors) {
        lines << e.line;
    }
    return lines;
}

QStringList texts(const DatasetLoad& load) {
    QStringList list;
    for (const DatasetRow& r : load.rows) {
        list << static_cast<const PreTrainTextJson&>(*r).text.value_or(QStringLiteral("<null>"));
    }
    return list;
}

class DatasetFileTest : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("set_%1.jsonl").arg(++count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    int count = 0;
};

TEST_F(DatasetFileTest, JsonLinesKeepEveryGoodRowAndReportBadLines) {
    const QByteArray bytes =
        "{\"text\": \"a\"}\r\n"
        "\n"
        "{\"text\": \"b\"\n"  // unterminated object
        "{\"text\": 5}\n"     // wrong kind
        "[1]\n"               // not an object
        "   \n"               // blank
        "{\"text\": \"c\"}";  // no final line feed
    for (const DatasetLoad& load : {DatasetFile::parse(bytes, DatasetFormat::preTrainText),
                                    DatasetFile::load(write(bytes), DatasetFormat::preTrainText)}) {
        EXPECT_EQ(load.layout, DatasetFileLayout::JsonLines);
        EXPECT_EQ(texts(load), (QStringList{"a", "c"}));
        EXPECT_EQ(badLines(load), (QList<qint64>{2, 3, 4, 5, 6}));
        EXPECT_EQ(load.errors[0].reason, QStringLiteral("blank line"));
        EXPECT_TRUE(load.errors[2].reason.contains(QStringLiteral("'text'")))
            << load.errors[2].reason.toStdString();
    }
}

TEST_F(DatasetFileTest, BadRowsAreLoggedByLineAndKeyNeverWithTheirText) {
    test::LogCapture log("quillondesk.models.dataset");
    const auto load = DatasetFile::parse("{\"text\": \"秘密病史\", \"x\": \n{\"text\": [\"患者张三\"]}\n",
                                         DatasetFormat::preTrainText);
    EXPECT_EQ(badLines(load), (QList<qint64>{1, 2}));
    const QString logged = log.text();
    EXPECT_TRUE(logged.contains(QStringLiteral("line 1")));
    EXPECT_TRUE(logged.contains(QStringLiteral("text")));
    EXPECT_FALSE(logged.contains(QStringLiteral("秘密")) || logged.contains(QStringLiteral("张三")))
        << logged.toStdString();
    for (const DatasetLineError& e : load.errors) {
        EXPECT_FALSE(e.reason.contains(QStringLiteral("张三"))) << e.reason.toStdString();
    }
}

TEST_F(DatasetFileTest, BigFilesKeepFileOrderAcrossPiecesAndThreads) {
    QByteArray bytes;
    QStringList expected;
    QList<qint64> bad;
    for (int i = 1; i <= 6000; ++i) {
        if (i % 997 == 0) {
            bytes += "{\"text\": \n";  // malformed
            bad << i;
        } else {
            // Long rows, so that lines cross the reader's 4 MiB pieces.
            const QByteArray text = QByteArray::number(i) + QByteArray(1500, 'x');
            bytes += "{\"text\": \"" + text + "\"}\n";
            expected << QString::fromLatin1(text);
        }
    }
    const DatasetLoad load = DatasetFile::load(write(bytes), DatasetFormat::preTrainText);
    EXPECT_EQ(texts(load), expected);
    EXPECT_EQ(badLines(load), bad);
}

TEST_F(DatasetFileTest, JsonArrayRowByRow) {
    const QByteArray bytes =
        "\xEF\xBB\xBF[\n"
        "  {\"text\": \"a, [b]\"},\n"
        "  {\"text\": \"esc \\\" ] }\"},\n"
        "  {\"text\": 1},\n"
        "  {\"text\": \"d\"}\n"
        "]\n";
    for (const DatasetLoad& load : {DatasetFile::parse(bytes, DatasetFormat::preTrainText),
                                    DatasetFile::load(write(bytes), DatasetFormat::preTrainText)}) {
        EXPECT_EQ(load.layout, DatasetFileLayout::JsonArray);
        EXPECT_EQ(texts(load), (QStringList{"a, [b]", "esc \" ] }", "d"}));
        EXPECT_EQ(badLines(load), (QList<qint64>{4}));
    }
    const auto truncated =
        DatasetFile::parse("[{\"text\": \"a\"}, {\"text\": \"b\"", DatasetFormat::preTrainText);
    EXPECT_EQ(texts(truncated), (QStringList{"a"}));
    EXPECT_EQ(truncated.errors.size(), 2) << "the cut element and the open array";
    EXPECT_TRUE(DatasetFile::parse("[ ]", DatasetFormat::preTrainText).errors.isEmpty());
    EXPECT_EQ(DatasetFile::parse("[{\"text\": \"a\"}] x", DatasetFormat::preTrainText).errors.size(), 1);
}

TEST_F(DatasetFileTest, PrettyPrintedSingleObject) {
    const QByteArray bytes = "{\n  \"text\": \"one\"\n}\n";
    for (const DatasetLoad& load : {DatasetFile::parse(bytes, DatasetFormat::preTrainText),
                                    DatasetFile::load(write(bytes), DatasetFormat::preTrainText)}) {
        EXPECT_EQ(load.layout, DatasetFileLayout::JsonObject);
        EXPECT_EQ(texts(load), QStringList{"one"});
        EXPECT_TRUE(load.errors.isEmpty());
    }
}

TEST_F(DatasetFileTest, LimitsGiveClearErrorsAndHoldNothing) {
    const DatasetLoadLimits small{32, 16};
    const QByteArray bytes = "{\"text\": \"a\"}\n{\"text\": \"much longer row\"}\n{\"text\": \"b\"}\n";
    const auto load = DatasetFile::load(write(bytes), DatasetFormat::preTrainText, {1000, 16});
    EXPECT_EQ(texts(load), (QStringList{"a", "b"}));
    EXPECT_EQ(badLines(load), QList<qint64>{2});
    EXPECT_THROW(DatasetFile::load(write(bytes), DatasetFormat::preTrainText, small), framework::IoError);
    EXPECT_THROW(DatasetFile::load(dir.filePath(QStringLiteral("missing.jsonl")), 1), framework::IoError);
}

TEST_F(DatasetFileTest, LoadsOnAWorkerAndSavesAtomically) {
    QList<DatasetRow> rows;
    for (const char* text : {"甲", "乙\n换行"}) {
        rows << std::make_shared<PreTrainTextJson>(QString::fromUtf8(text));
    }
    rows << std::make_shared<PreTrainTextJson>(std::nullopt);
    const QString lines = dir.filePath(QStringLiteral("out.jsonl"));
    const QString array = dir.filePath(QStringLiteral("out.json"));
    DatasetFile::save(lines, rows, DatasetFileLayout::JsonLines);
    DatasetFile::save(array, rows, DatasetFileLayout::JsonArray);
    for (const QString& path : {lines, array}) {
        const DatasetLoad load = test::runTask(DatasetFile::loadAsync(path, DatasetFormat::preTrainText));
        EXPECT_EQ(texts(load), (QStringList{"甲", "乙\n换行", "<null>"}));
        EXPECT_TRUE(load.errors.isEmpty());
    }
    EXPECT_THROW(test::runTask(DatasetFile::loadAsync(dir.filePath(QStringLiteral("none")), 1)),
                 framework::IoError);
    EXPECT_THROW(DatasetFile::save(dir.filePath(QStringLiteral("no/such/folder.jsonl")), rows,
                                   DatasetFileLayout::JsonLines),
                 framework::IoError);
}

}  // namespace
}  // namespace qd::models
