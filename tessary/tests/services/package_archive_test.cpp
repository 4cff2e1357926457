#include "tessary/services/package_archive.h"
#include "tessary/services/package_files.h"
#include "tessary/tests/services/package_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using test::ZipEntry;
using namespace package_test;

struct RefusalCase {
    const char* name;
    QList<ZipEntry> entries;
    ArchiveRefusal kind;
    PackageArchiveLimits limits = {};
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class ArchiveRefusals : public ::testing::TestWithParam<RefusalCase> {};

// A refused archive leaves nothing at all below its root, whichever entry is refused.
TEST_P(ArchiveRefusals, RefuseTheWholeArchiveAndWriteNothing) {
    const RefusalCase& c = GetParam();
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("p.zip"));
    test::writeBytes(zip, test::zipArchive(c.entries));
    const QString root = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(root);
    try {
        extractPackageArchive(zip, root, c.limits);
        FAIL() << "accepted";
    } catch (const PackageArchiveError& error) {
        EXPECT_EQ(error.kind(), c.kind) << error.what();
    }
    EXPECT_EQ(treeOf(root), QStringList());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escaped"))));
}

const QByteArray kZeros(8 * 1024 * 1024, '\0');

INSTANTIATE_TEST_SUITE_P(
    Table, ArchiveRefusals,
    ::testing::Values(
        RefusalCase{"zip_slip",
                    {ZipEntry::file("ok.txt", "a"), ZipEntry::file("../escaped", "x")},
                    ArchiveRefusal::traversal},
        RefusalCase{
            "slip_after_subfolder", {ZipEntry::file("a/../../escaped", "x")}, ArchiveRefusal::traversal},
        RefusalCase{"absolute",
                    {ZipEntry::file("ok.txt", "a"), ZipEntry::file("/tmp/escaped", "x")},
                    ArchiveRefusal::absolutePath},
        RefusalCase{"dot_slash_is_the_root", {ZipEntry::directory("./")}, ArchiveRefusal::traversal},
        RefusalCase{"symlink",
                    {ZipEntry::file("ok.txt", "a"), ZipEntry::symlink("link", "/etc/passwd")},
                    ArchiveRefusal::link},
        RefusalCase{"device", {ZipEntry::device("dev")}, ArchiveRefusal::device},
        RefusalCase{"bomb_ratio", {ZipEntry::file("zeros.bin", kZeros)}, ArchiveRefusal::limit},
        RefusalCase{
            "inflated_total",
            {ZipEntry::file("a.bin", QByteArray(600, 'a')), ZipEntry::file("b.bin", QByteArray(600, 'b'))},
            ArchiveRefusal::limit,
            PackageArchiveLimits{PackageArchiveLimits::kMaxArchiveBytes, 100, 1000, 250}},
        RefusalCase{"entry_count",
                    {ZipEntry::file("a", "1"), ZipEntry::file("b", "2"), ZipEntry::file("c", "3")},
                    ArchiveRefusal::limit,
                    PackageArchiveLimits{PackageArchiveLimits::kMaxArchiveBytes, 2, 1 << 20, 250}},
        RefusalCase{"archive_size",
                    {ZipEntry::file("a", QByteArray(4096, 'x'))},
                    ArchiveRefusal::limit,
                    PackageArchiveLimits{100, 100, 1 << 20, 250}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArchiveEntryPath, StaysStrictlyBelowTheRoot) {
    const QString root = QStringLiteral("/data/extract");
    EXPECT_EQ(safeArchiveEntryPath(root, QStringLiteral("a/../b")), QStringLiteral("/data/extract/b"));
    EXPECT_EQ(safeArchiveEntryPath(root, QStringLiteral("./a/./c.md")),
              QStringLiteral("/data/extract/a/c.md"));
    struct Bad {
        const char* name;
        ArchiveRefusal kind;
    };
    for (const Bad& bad :
         {Bad{"", ArchiveRefusal::absolutePath}, Bad{"/etc/passwd", ArchiveRefusal::absolutePath},
          Bad{"..", ArchiveRefusal::traversal}, Bad{".", ArchiveRefusal::traversal},
          Bad{"a/../../x", ArchiveRefusal::traversal}, Bad{"../extract2/x", ArchiveRefusal::traversal}}) {
        try {
            safeArchiveEntryPath(root, QString::fromUtf8(bad.name));
            ADD_FAILURE() << bad.name << " accepted";
        } catch (const PackageArchiveError& error) {
            EXPECT_EQ(error.kind(), bad.kind) << bad.name;
        }
    }
}

TEST(ArchiveExtraction, WritesFilesAndFoldersAndFindsTheSingleTopFolder) {
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("p.zip"));
    test::writeBytes(
        zip, test::zipArchive({ZipEntry::directory("pkg/"), ZipEntry::file("pkg/SKILL.md", "one"),
                               ZipEntry::file("pkg/docs/a.md", "a"), ZipEntry::file("pkg/empty", "")}));
    const QString root = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(root);
    extractPackageArchive(zip, root);
    EXPECT_EQ(treeOf(root), (QStringList{"pkg", "pkg/SKILL.md", "pkg/docs", "pkg/docs/a.md", "pkg/empty"}));
    EXPECT_EQ(packageRootOf(root), root + QStringLiteral("/pkg"));
    EXPECT_EQ(readAll(root + QStringLiteral("/pkg/SKILL.md")), "one");
}

TEST(PackageFiles, TemporaryNamesAreUnpredictableAndPrivate) {
    const QString a =
        package_files::createTempFile(QStringLiteral("skill_download_"), QStringLiteral(".zip"));
    const QString b =
        package_files::createTempFile(QStringLiteral("skill_download_"), QStringLiteral(".zip"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.endsWith(QStringLiteral(".zip")));
    const QFileInfo folder(QFileInfo(a).absolutePath());
    EXPECT_EQ(
        folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
        QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(a).size(), 0);
    package_files::removePath(a);
    package_files::removePath(b);
}

TEST(PackageFiles, CopiesNeverFollowLinks) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("src"));
    QDir().mkpath(source + QStringLiteral("/sub"));
    test::writeBytes(source + QStringLiteral("/sub/a.md"), "a");
    test::writeBytes(dir.filePath(QStringLiteral("secret")), "s");
    QFile::link(dir.filePath(QStringLiteral("secret")), source + QStringLiteral("/leak"));
    QFile::link(dir.path(), source + QStringLiteral("/up"));
    package_files::copyTree(source, dir.filePath(QStringLiteral("dst")));
    EXPECT_EQ(treeOf(dir.filePath(QStringLiteral("dst"))), (QStringList{"sub", "sub/a.md"}));
}

}  // namespace
}  // namespace qd::tessary
