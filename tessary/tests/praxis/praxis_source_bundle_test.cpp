#include "tessary/core/praxis/praxis_source_bundle.h"
#include "tessary/core/praxis/praxis_csv.h"
#include "tessary/tests/praxis/praxis_test_support.h"
#include "testing/decoder_fixtures.h"
#include "testing/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace qd::tessary::test {
namespace {

void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(PraxisSourceBundle, LoadsEveryFileWithRowNumbersAndVerbatimCells) {
    QTemporaryDir dir;
    validPraxisBundle().writeTo(dir.path());
    const PraxisSourceBundle bundle = qd::test::runTask(PraxisSourceBundle::load(dir.path()));

    ASSERT_EQ(bundle.releaseRows.size(), 1);
    EXPECT_EQ(bundle.resourceRows.size(), 10);
    EXPECT_EQ(bundle.relationRows.size(), 2);
    EXPECT_EQ(bundle.ruleRows.size(), 1);
    EXPECT_EQ(bundle.evidenceDocumentRows.size(), 1);
    EXPECT_EQ(bundle.evidenceSectionRows.size(), 2);
    EXPECT_EQ(bundle.bindingRows.size(), 1);

    const PraxisSourceRow& first = bundle.resourceRows.first();
    EXPECT_EQ(first.file(), "resources.csv");
    EXPECT_EQ(first.rowNumber(), 2);
    EXPECT_EQ(bundle.resourceRows.last().rowNumber(), 11);
    EXPECT_EQ(first.value("resource_id"), "res-atomic");
    EXPECT_EQ(first.value("no_such_column"), "");
    EXPECT_EQ(first.values().size(), 15);
    // A quoted cell keeps commas, doubled quotes and line breaks (CR included) as data.
    EXPECT_EQ(bundle.evidenceSectionRows.first().value("content"), "Start low,\r\ngo slow");
    EXPECT_EQ(bundle.ruleRows.first().value("message"), "Check, then \"act\"");
}

TEST(PraxisSourceBundle, OptionalColumnMayBeLeftOutOfTheHeader) {
    QTemporaryDir dir;
    validPraxisBundle().writeTo(dir.path());
    writeRaw(dir.filePath("release.csv"),
             "release_id,schema_version,dataset_version,scope_json,min_client_version,rule_compiler_version,"
             "source_commit,released_at\nr1,1,1,{},1,rc,c,2026-01-01T00:00:00Z");
    const PraxisSourceBundle bundle = PraxisSourceBundle::loadNow(dir.path());
    EXPECT_EQ(bundle.releaseRow().value("base_release_id"), "");
    EXPECT_FALSE(bundle.releaseRow().values().contains("base_release_id"));
    EXPECT_EQ(bundle.releaseRow().value("released_at"), "2026-01-01T00:00:00Z");
}

TEST(PraxisSourceBundle, SymbolicLinkInsideTheRootLoads) {
    QTemporaryDir dir;
    validPraxisBundle().writeTo(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkdir("sources"));
    ASSERT_TRUE(QFile::rename(dir.filePath("rules.csv"), dir.filePath("sources/rules-v2.csv")));
    ASSERT_TRUE(QFile::link(dir.filePath("sources/rules-v2.csv"), dir.filePath("rules.csv")));
    EXPECT_EQ(PraxisSourceBundle::loadNow(dir.path()).ruleRows.size(), 1);
}

// The Part's dialect, record by record.
TEST(PraxisCsv, SplitsRecordsAsTheDialectSays) {
    PraxisCsvContract contract{"t.csv", {"a", "b"}, {}};
    const auto rows = readPraxisCsv(contract, "a,b\n\"x,\"\"y\"\"\nz\",w\n\n1\n\"open\"tail,\"never closed");
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].value("a"), "x,\"y\"\nz");
    EXPECT_EQ(rows[0].value("b"), "w");
    EXPECT_EQ(rows[1].rowNumber(), 3);  // the blank line is a row of empty cells
    EXPECT_EQ(rows[1].value("a"), "");
    EXPECT_EQ(rows[1].value("b"), "");
    EXPECT_EQ(rows[2].value("a"), "1");  // short record: missing cells are ""
    EXPECT_EQ(rows[2].value("b"), "");
    EXPECT_EQ(rows[3].value("a"), "opentail");
    EXPECT_EQ(rows[3].value("b"), "never closed");
    EXPECT_EQ(rows[3].rowNumber(), 5);

    // Only the text's own leading mark goes; in a cell it is data.
    const auto marked = readPraxisCsv(contract,
                                      "\xEF\xBB\xBF"
                                      "a,b\n\xEF\xBB\xBF\xEF\xBB\xBFx,\"\xEF\xBB\xBF\"\n");
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked[0].value("a"), QString(2, QChar(0xFEFF)) + "x");
    EXPECT_EQ(marked[0].value("b"), QString(QChar(0xFEFF)));
}

// The fuzz target's seeds: the first byte picks the contract.
TEST(PraxisCsv, DecoderFixtures) {
    const char* const outcomes[] = {
        "1 rows",
        "Missing columns: release_id, schema_version, dataset_version, scope_json, min_client_version, "
        "rule_compiler_version, source_commit, released_at",
        "Missing columns: rule_version",
        "Invalid UTF-8: invalid byte sequence at byte 11",
        "File is empty",
    };
    const auto files = qd::test::fixtures::praxisCsvFiles();
    ASSERT_EQ(files.size(), std::size(outcomes));
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& contract = praxisSourceContracts()[files[i][0] % praxisSourceContracts().size()];
        QString outcome;
        try {
            outcome =
                QString("%1 rows").arg(readPraxisCsv(contract, QByteArrayView(files[i]).sliced(1)).size());
        } catch (const PraxisSourceFormatException& e) {
            EXPECT_EQ(e.file(), contract.fileName);
            outcome = e.message();
        }
        EXPECT_EQ(outcome, QString::fromUtf8(outcomes[i]));
    }
}

struct FaultCase {
    const char* name;
    // Changes the written bundle folder.
    std::function<void(const QString& dir)> spoil;
    const char* file;  // "" for the folder itself
    const char* message;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class PraxisSourceBundleFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PraxisSourceBundleFaults, FailWithFileAndMessage) {
    const FaultCase& c = GetParam();
    QTemporaryDir root;
    const QString dir = root.filePath("bundle");
    ASSERT_TRUE(QDir().mkpath(dir));
    validPraxisBundle().writeTo(dir);
    c.spoil(dir);
    try {
        PraxisSourceBundle::loadNow(dir);
        FAIL() << "loaded";
    } catch (const PraxisSourceFormatException& e) {
        EXPECT_EQ(e.file(), *c.file ? QString::fromUtf8(c.file) : dir);
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(e.toString(), "PraxisSourceFormatException(" + e.file() + "): " + e.message());
    }
}

QByteArray releaseHeader() {
    return "release_id,schema_version,dataset_version,scope_json,min_client_version,rule_compiler_version,"
           "source_commit,released_at";
}

const FaultCase kFaults[] = {
    {"DirectoryMissing", [](const QString& dir) { QDir(dir).removeRecursively(); }, "",
     "Source directory not found"},
    {"FileMissing", [](const QString& dir) { QFile::remove(dir + "/relations.csv"); }, "relations.csv",
     "Required file not found"},
    {"ByteOrderMarkOnly", [](const QString& dir) { writeRaw(dir + "/rules.csv", "\xEF\xBB\xBF\n\n"); },
     "rules.csv", "File is empty"},
    {"WhiteSpaceOnly", [](const QString& dir) { writeRaw(dir + "/rules.csv", " \t\n\xE3\x80\x80\n"); },
     "rules.csv", "File is empty"},
    {"BadUtf8", [](const QString& dir) { writeRaw(dir + "/relations.csv", "relation_id\nab\xC3\x28"); },
     "relations.csv", "Invalid UTF-8: invalid byte sequence at byte 14"},
    {"Utf8Surrogate", [](const QString& dir) { writeRaw(dir + "/bindings.csv", "\xED\xA0\x80"); },
     "bindings.csv", "Invalid UTF-8: invalid byte sequence at byte 0"},
    {"SecondByteOrderMarkStays",
     [](const QString& dir) {
         writeRaw(dir + "/release.csv", "\xEF\xBB\xBF\xEF\xBB\xBF" + releaseHeader() + "\n");
     },
     "release.csv", "Missing columns: release_id"},
    {"CrlfHeaderRequiredLast",
     [](const QString& dir) {
         writeRaw(dir + "/release.csv", releaseHeader() + "\r\nr,1,1,{},1,rc,c,t\r\n");
     },
     "release.csv", "Missing columns: released_at"},
    {"CrlfHeaderOptionalLast",
     [](const QString& dir) {
         writeRaw(dir + "/release.csv", releaseHeader() + ",base_release_id\r\nr,1,1,{},1,rc,c,t,\r\n");
     },
     "release.csv", "Unknown columns: base_release_id\r"},
    {"DuplicateColumnBeforeMissing",
     [](const QString& dir) { writeRaw(dir + "/release.csv", "release_id,release_id\nr,r\n"); },
     "release.csv", "Duplicate header"},
    {"MissingColumnsInContractOrder",
     [](const QString& dir) {
         writeRaw(dir + "/release.csv",
                  "released_at,extra,scope_json,release_id,schema_version,dataset_version\n");
     },
     "release.csv", "Missing columns: min_client_version, rule_compiler_version, source_commit"},
    {"UnknownColumnsInHeaderOrder",
     [](const QString& dir) { writeRaw(dir + "/release.csv", "zeta," + releaseHeader() + ",Release_Id\n"); },
     "release.csv", "Unknown columns: zeta, Release_Id"},
    {"NoReleaseRow", [](const QString& dir) { writeRaw(dir + "/release.csv", releaseHeader() + "\n"); },
     "release.csv", "Expected exactly one release row"},
    {"BlankLineAfterReleaseRow",
     [](const QString& dir) {
         QFile file(dir + "/release.csv");
         ASSERT_TRUE(file.open(QIODevice::Append));
         file.write("\n");
     },
     "release.csv", "Expected exactly one release row"},
    {"RecordLongerThanHeader",
     [](const QString& dir) {
         QFile file(dir + "/rules.csv");
         ASSERT_TRUE(file.open(QIODevice::Append));
         file.write("rule-2,interaction,high,x,unquoted, comma,[],[],1\n");
     },
     "rules.csv", "Row 3 has 9 cells but the header has 8 columns"},
    {"SymbolicLinkOutOfTheRoot",
     [](const QString& dir) {
         ASSERT_TRUE(QFile::rename(dir + "/rules.csv", dir + "/../rules-outside.csv"));
         ASSERT_TRUE(QFile::link(dir + "/../rules-outside.csv", dir + "/rules.csv"));
     },
     "rules.csv", "File escapes source directory"},
    {"SymbolicLinkToNothing",
     [](const QString& dir) {
         QFile::remove(dir + "/rules.csv");
         ASSERT_TRUE(QFile::link(dir + "/gone.csv", dir + "/rules.csv"));
     },
     "rules.csv", "Required file not found"},
    {"DirectoryInPlaceOfAFile",
     [](const QString& dir) {
         QFile::remove(dir + "/bindings.csv");
         ASSERT_TRUE(QDir(dir).mkdir("bindings.csv"));
     },
     "bindings.csv", "Required file not found"},
};

INSTANTIATE_TEST_SUITE_P(Praxis, PraxisSourceBundleFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PraxisSourceBundle, FirstFailureEndsTheLoad) {
    QTemporaryDir dir;
    validPraxisBundle().writeTo(dir.path());
    writeRaw(dir.filePath("resources.csv"), "\n");
    writeRaw(dir.filePath("release.csv"), "\n");
    try {
        qd::test::runTask(PraxisSourceBundle::load(dir.path()));
        FAIL() << "loaded";
    } catch (const PraxisSourceFormatException& e) {
        EXPECT_EQ(e.file(), "release.csv");  // release.csv comes first in contract order
        EXPECT_EQ(e.message(), "File is empty");
    }
}

}  // namespace
}  // namespace qd::tessary::test
