#include "models/resource/resource.h"

#include "framework/core/errors.h"
#include "testing/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace qd::models {
namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

KbResource kbAt(const std::optional<QString>& path) {
    return KbResource(ResourceUrn::parse(u"urn:crv:kb:s:k@1"), {ResourceOriginKind::harness, "p"}, "k", path,
                      KbContentType::guide);
}

QString fullText(const std::optional<QString>& path, qint64 cap = KbResource::kDefaultFullTextCap) {
    return test::runTask(kbAt(path).fullText(cap));
}

class KbFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(outside_.isValid());
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path() + "/kb";
        writeFile(root_ + "/b.md", "bee");
        writeFile(root_ + "/a.md", "ay");
        writeFile(root_ + "/c.txt", "not markdown");
        writeFile(root_ + "/README.MD", "upper-case extension");
        writeFile(root_ + "/sub/a.md", "nested");
        writeFile(root_ + "/sub/deeper/z.md", "deepest");
        writeFile(outside_.path() + "/secret.md", "secret");
        // A file link and a folder link pointing outside, and a loop.
        ASSERT_EQ(::symlink(QFile::encodeName(outside_.path() + "/secret.md").constData(),
                            QFile::encodeName(root_ + "/leak.md").constData()),
                  0);
        ASSERT_EQ(::symlink(QFile::encodeName(outside_.path()).constData(),
                            QFile::encodeName(root_ + "/outside").constData()),
                  0);
        ASSERT_EQ(::symlink(QFile::encodeName(root_ + "/sub").constData(),
                            QFile::encodeName(root_ + "/sub/loop").constData()),
                  0);
    }

    QTemporaryDir dir_;
    QTemporaryDir outside_;
    QString root_;
};

TEST_F(KbFolder, JoinsItsMarkdownFilesInPathOrderAndFollowsNoLink) {
    EXPECT_EQ(fullText(root_), u"ay\n\nbee\n\nnested\n\ndeepest");
}

TEST_F(KbFolder, ASingleFileIsReadWhateverItsName) {
    EXPECT_EQ(fullText(root_ + "/c.txt"), u"not markdown");
    EXPECT_EQ(fullText(root_ + "/README.MD"), u"upper-case extension");
}

TEST_F(KbFolder, APathThatIsALinkIsNotRead) {
    EXPECT_EQ(fullText(root_ + "/leak.md"), u"");
    EXPECT_EQ(fullText(root_ + "/outside"), u"");
}

TEST_F(KbFolder, NothingThereGivesEmptyText) {
    EXPECT_EQ(fullText(std::nullopt), u"");
    EXPECT_EQ(fullText(root_ + "/missing"), u"");
    QDir().mkpath(root_ + "/empty");
    EXPECT_EQ(fullText(root_ + "/empty"), u"");
}

TEST_F(KbFolder, PastTheCapFailsWithoutText) {
    // "ay" + "bee" + "nested" + "deepest" = 18 bytes.
    EXPECT_EQ(fullText(root_, 18), u"ay\n\nbee\n\nnested\n\ndeepest");
    try {
        fullText(root_, 17);
        FAIL() << "read past the cap";
    } catch (const framework::IoError& e) {
        EXPECT_TRUE(e.message().contains(u"larger than 17 bytes")) << e.message().toStdString();
    }
}

TEST_F(KbFolder, UnreadableFilesAreReported) {
    writeFile(root_ + "/bad.md", QByteArray("\xff\xfe bad", 6));
    EXPECT_THROW(fullText(root_), framework::IoError);
    if (::geteuid() != 0) {
        QFile::remove(root_ + "/bad.md");
        QFile::setPermissions(root_ + "/a.md", QFileDevice::Permissions());
        EXPECT_THROW(fullText(root_), framework::IoError);
    }
}

}  // namespace
}  // namespace qd::models
