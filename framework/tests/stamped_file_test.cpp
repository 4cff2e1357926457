#include "framework/utils/stamped_file.h"
#include "framework/core/application.h"
#include "framework/core/errors.h"
#include "framework/data/local/local_database.h"
#include "framework/utils/date_util.h"
#include "framework/utils/img_util.h"
#include "testing/fakes/fake_platform_services.h"
#include "testing/run_task.h"
#include "testing/temp_home.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::framework {
namespace {

using test::runTask;

TEST(StampedFile, FilesMadeInOneSecondGetTheirOwnNames) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSet<QString> names;
    for (int i = 0; i < 50; ++i) {
        auto file = createStampedFile(dir.path(), QStringLiteral(".m4a"));
        file->write("x");
        names.insert(QFileInfo(*file).fileName());
    }
    EXPECT_EQ(names.size(), 50);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 50);
    static const QRegularExpression shape(QStringLiteral("\\A\\d{14}_[a-z0-9]{6}\\.m4a\\z"));
    for (const QString& name : names) {
        EXPECT_TRUE(shape.match(name).hasMatch()) << name.toStdString();
    }
    // The minute stamp stays in front.
    const QString first = *names.begin();
    EXPECT_EQ(first.left(8), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

TEST(StampedFile, AMissingFolderIsAnError) {
    QTemporaryDir dir;
    EXPECT_THROW(createStampedFile(dir.filePath(QStringLiteral("missing/inner")), QStringLiteral(".jpg")),
                 IoError);
}

TEST(SaveImageToGallery, TwoCopiesInOneMinuteKeepBoth) {
    test::TempHome home;
    QTemporaryDir sources;
    const auto write = [&sources](const char* name, const QByteArray& content) {
        QFile file(sources.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    const QByteArray big(300000, 'j');
    const QString first = runTask(saveImageToGallery(write("a.jpg", big)));
    const QString second = runTask(saveImageToGallery(write("b.png", "second image")));
    EXPECT_NE(first, second);
    const QString folder = runTask(getDirectory());
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(folder).absoluteFilePath());
    QFile a(first);
    QFile b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), big);
    EXPECT_EQ(b.readAll(), "second image");
    EXPECT_TRUE(first.endsWith(QStringLiteral(".jpg")));
}

TEST(SaveImageToGallery, AMissingSourceFailsAndLeavesNothing) {
    test::TempHome home;
    const QString folder = runTask(getDirectory());
    const auto before = QDir(folder).entryList(QDir::Files);
    EXPECT_THROW(runTask(saveImageToGallery(home.path() + QStringLiteral("/nothing.jpg"))), IoError);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
}

TEST(PickImage, NothingChosenToastsAndGivesTheEmptyText) {
    QStringList toasts;
    const EventListener listener([&toasts](const QVariant& text) { toasts << text.toString(); });
    Application::on(QStringLiteral("toast"), listener, {.multi = true});
    test::FakeFileDialogs dialogs;
    dialogs.queueAnswer({QStringLiteral("/pictures/a.png")});
    EXPECT_EQ(runTask(pickImage(dialogs, ImageSource::Gallery)), "/pictures/a.png");
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(runTask(pickImage(dialogs, ImageSource::Camera)), "");
    Application::off(QStringLiteral("toast"), listener);
    EXPECT_EQ(toasts, QStringList({QString::fromUtf8("未选择图片")}));
    ASSERT_EQ(dialogs.requests().size(), 2);
    EXPECT_TRUE(dialogs.requests().first().typeGroups.first().extensions.contains("png"));
}

}  // namespace
}  // namespace qd::framework
