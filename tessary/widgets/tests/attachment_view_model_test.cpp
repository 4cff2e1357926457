#include "tessary/widgets/parts/attachment_view_model.h"

#include "framework/core/json_parse.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;

// A workspace folder (the permitted root) beside a folder outside it, with a file present in the
// workspace, a link in the workspace pointing at a file outside, and a name that does not exist.
class AttachmentTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("workspace"));
        QDir(dir_.path()).mkpath(QStringLiteral("outside"));
        write(workspace() + QStringLiteral("/report.xlsx"));
        write(workspace() + QStringLiteral("/photo.png"));
        write(dir_.path() + QStringLiteral("/outside/secret.txt"));
        ASSERT_TRUE(QFile::link(dir_.path() + QStringLiteral("/outside/secret.txt"),
                                workspace() + QStringLiteral("/link.txt")));
        const QString root = QDir(workspace()).canonicalPath();
        access_ = [root](const QString& canonical) { return canonical.startsWith(root + u'/'); };
    }
    static void write(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QString workspace() const { return dir_.path() + QStringLiteral("/workspace"); }
    AttachmentViewModel model(const QString& json, std::optional<QString> mime = {}, std::optional<QString> url = {},
                              std::optional<QString> title = {}) const {
        QString text = json;
        text.replace(QStringLiteral("$WS"), workspace());
        return AttachmentViewModel::fromMetadata(framework::parseJson(text.toStdString()), mime, url, title, access_);
    }

    QTemporaryDir dir_;
    LocalPathAccess access_;
};

TEST_F(AttachmentTree, PresentMissingAndLinkedOut) {
    struct Case {
        const char* name;
        QString record;
        bool exists;
        bool outside;
        bool image;
        QString card;
    };
    for (const Case& c : {
             Case{"present", QStringLiteral(R"({"localPath": "$WS/report.xlsx"})"), true, false, false, "XLSX"},
             Case{"image", QStringLiteral(R"({"localPath": " $WS/photo.png "})"), true, false, true, "PNG"},
             Case{"missing", QStringLiteral(R"({"localPath": "$WS/gone.pdf"})"), false, false, false, "PDF"},
             Case{"linked out", QStringLiteral(R"({"localPath": "$WS/link.txt"})"), false, true, false, "TXT"},
             Case{"dot-dot out", QStringLiteral(R"({"localPath": "$WS/../outside/secret.txt"})"), false, true, false,
                  "TXT"},
             Case{"no path at all", QStringLiteral(R"({"name": "x"})"), false, false, false, "未知类型"},
         }) {
        const AttachmentViewModel m = model(c.record);
        EXPECT_EQ(m.existsLocally, c.exists) << c.name;
        EXPECT_EQ(m.outsideRoots, c.outside) << c.name;
        EXPECT_EQ(m.isImage, c.image) << c.name;
        EXPECT_EQ(m.isAvailable, c.exists) << c.name;
        EXPECT_EQ(m.mimeLabel, c.card) << c.name;
    }
    EXPECT_TRUE(permittedLocalFile(workspace() + QStringLiteral("/report.xlsx"), access_));
    EXPECT_FALSE(permittedLocalFile(workspace() + QStringLiteral("/link.txt"), access_));
    EXPECT_FALSE(permittedLocalFile(workspace(), access_)) << "a folder is not a file";
}

TEST_F(AttachmentTree, PathsAndRemoteness) {
    const AttachmentViewModel thumb =
        model(QStringLiteral(R"({"thumbnailPath": "$WS/photo.png", "sourcePath": "/elsewhere/orig.png"})"));
    EXPECT_EQ(thumb.resolvedPath, workspace() + QStringLiteral("/photo.png"));
    EXPECT_EQ(thumb.openPath, QStringLiteral("/elsewhere/orig.png"));
    EXPECT_EQ(thumb.toFilePart({}, QStringLiteral("i"), QStringLiteral("m"), {}).url, thumb.thumbnailPath);

    const AttachmentViewModel local = model(QStringLiteral(R"({"localPath": "  ", "thumbnailPath": "$WS/photo.png"})"));
    EXPECT_FALSE(local.localPath);
    EXPECT_EQ(local.resolvedPath, workspace() + QStringLiteral("/photo.png"));

    for (const auto& [url, remote] : std::initializer_list<std::pair<QString, bool>>{
             {QStringLiteral("https://example.org/a.bin"), true},
             {QStringLiteral("http://example.org/a.bin"), true},
             {QStringLiteral("ftp://example.org/a.bin"), false},
             {QStringLiteral("docs/a.bin"), false},
             {QStringLiteral("file:///etc/passwd"), false}}) {
        const AttachmentViewModel m = model(QStringLiteral("{}"), {}, url);
        EXPECT_EQ(m.isRemote, remote) << url.toStdString();
        EXPECT_EQ(m.openPath, url);
    }
    EXPECT_TRUE(model(QStringLiteral("{}"), {}, QStringLiteral("https://h/x.webp")).isImage);
}

TEST(AttachmentViewModel, SizesCompressionTitlesAndLabels) {
    const LocalPathAccess none = [](const QString&) { return false; };
    const auto make = [&](const char* json, std::optional<QString> mime = {}, std::optional<QString> title = {}) {
        return AttachmentViewModel::fromMetadata(framework::parseJson(json), mime, {}, title, none);
    };
    for (const auto& [bytes, text] : std::initializer_list<std::pair<qint64, const char*>>{
             {0, "0B"}, {1023, "1023B"}, {1024, "1.0KB"}, {1536, "1.5KB"}, {1048575, "1024.0KB"}, {1048576, "1.0MB"},
             {1073741824, "1.0GB"}}) {
        EXPECT_EQ(AttachmentViewModel::formatFileSize(bytes), QString::fromLatin1(text));
    }
    struct Case {
        const char* record;
        std::optional<QString> compression;
    };
    for (const Case& c : {Case{R"({"compressed": true, "originalSize": 2000, "compressedSize": 500})",
                               QStringLiteral("已压缩至 25%")},
                          Case{R"({"compressed": true, "originalSize": 0, "compressedSize": 500})",
                               QStringLiteral("已压缩")},
                          Case{R"({"compressed": true, "originalSize": 100, "compressedSize": 500})",
                               QStringLiteral("已压缩至 100%")},
                          Case{R"({"compressed": true})", QStringLiteral("已压缩")},
                          Case{R"({"compressed": "true", "originalSize": 2, "compressedSize": 1})", std::nullopt}}) {
        EXPECT_EQ(make(c.record).compressionLabel, c.compression) << c.record;
    }
    EXPECT_EQ(make(R"({"size": 1536.7})").sizeLabel, QStringLiteral("1.5KB"));
    EXPECT_FALSE(make(R"({"size": "1536"})").sizeLabel);
    EXPECT_EQ(make(R"({"size": 10})").copyWithSize(2048).sizeLabel, QStringLiteral("2.0KB"));
    EXPECT_EQ(make(R"({"size": 10})").copyWithSize(std::nullopt).sizeLabel, QStringLiteral("10B"));

    EXPECT_EQ(make(R"({"name": "  ", "filename": "a.pdf"})").title, QStringLiteral("a.pdf"));
    EXPECT_EQ(make(R"({})", {}, QStringLiteral(" hint ")).title, QStringLiteral("hint"));
    EXPECT_EQ(make(R"({})").title, QStringLiteral("附件"));

    struct Label {
        const char* record;
        std::optional<QString> mime;
        const char* label;
        const char* icon;
    };
    for (const Label& l : {
             Label{R"({"localPath": "/x/report.xlsx"})", {}, "XLSX", "table_chart"},
             Label{R"({"localPath": "/x/README"})", {}, "未知类型", "insert_drive_file"},
             Label{R"({"localPath": "/x/.bashrc"})", {}, "未知类型", "insert_drive_file"},
             Label{R"({"localPath": "/x/a.tar.gz"})", {}, "GZ", "insert_drive_file"},
             Label{R"({"mimeType": "application/pdf"})", {}, "PDF", "picture_as_pdf"},
             Label{R"({"localPath": "/x/a.doc"})", QStringLiteral("application/msword"), "DOC", "article"},
             Label{R"({"mimeType": " image/png ", "localPath": "/x/a.png"})", {}, "PNG", "insert_drive_file"},
             Label{R"({"localPath": "/x/a.HEIC"})", {}, "HEIC", "image"},
             Label{R"({"mimeType": "application/x-zip-compressed"})", {}, "X-ZIP-COMPRESSED", "folder_zip"},
             Label{R"({"mimeType": "application/vnd.openxmlformats-officedocument.presentationml.presentation"})", {},
                   "PPTX", "slideshow"},
         }) {
        const AttachmentViewModel m = make(l.record, l.mime);
        EXPECT_EQ(m.mimeLabel, QString::fromUtf8(l.label)) << l.record;
        EXPECT_EQ(m.icon, QString::fromLatin1(l.icon)) << l.record;
    }
    EXPECT_EQ(make(R"({})").mimeType, QStringLiteral("application/octet-stream"));
}

TEST(AttachmentViewModel, Statuses) {
    const LocalPathAccess none = [](const QString&) { return false; };
    struct Case {
        const char* record;
        std::optional<QString> status;
        std::optional<QString> missing;
    };
    for (const Case& c : {
             Case{R"({})", std::nullopt, std::nullopt},
             Case{R"({"status": "available"})", QStringLiteral("已落盘"), std::nullopt},
             Case{R"({"status": "missing_source"})", QStringLiteral("源文件缺失"), QStringLiteral("附件源文件缺失，无法打开。")},
             Case{R"({"status": "expired"})", QStringLiteral("已过期"), QStringLiteral("附件已过期，无法打开。")},
             Case{R"({"status": "missing"})", QStringLiteral("状态：missing"),
                  QStringLiteral("附件已丢失、过期或尚未落盘，无法打开。")},
             Case{R"({"status": "uploading"})", QStringLiteral("状态：uploading"), std::nullopt},
             Case{R"({"status": "uploading", "missing": true})", QStringLiteral("状态：uploading"),
                  QStringLiteral("附件已丢失、过期或尚未落盘，无法打开。")},
         }) {
        const AttachmentViewModel m =
            AttachmentViewModel::fromMetadata(framework::parseJson(c.record), {}, {}, {}, none);
        EXPECT_EQ(m.statusLabel, c.status) << c.record;
        EXPECT_EQ(m.missingDescription, c.missing) << c.record;
    }
}

TEST(FilePart, JsonFormAndRecordFallbacks) {
    FilePart part;
    part.id = QStringLiteral("f1");
    part.messageId = QStringLiteral("m1");
    part.createdAt = QDateTime::fromString(QStringLiteral("2026-01-02T03:04:05.000Z"), Qt::ISODateWithMs);
    part.filename = QStringLiteral("a.txt");
    part.mime = QStringLiteral("text/plain");
    EXPECT_EQ(part.toJson().dump(),
              R"({"id":"f1","type":"file","messageId":"m1","createdAt":"2026-01-02T03:04:05.000Z","updatedAt":null,)"
              R"("isSynthetic":false,"filename":"a.txt","url":null,"mime":"text/plain","size":null})");
    part.metadataMap = framework::parseJson(R"({"k": 1})");
    EXPECT_EQ(part.toJson()["metadata"], part.metadataMap);
    const FilePart back = FilePart::fromJson(part.toJson());
    EXPECT_EQ(back.toJson(), part.toJson());

    const LocalPathAccess none = [](const QString&) { return false; };
    const AttachmentViewModel m = AttachmentViewModel::fromMetadata(
        framework::parseJson(R"({"id": 42, "size": 9, "createdAt": "2025-05-06T07:08:09Z"})"), {}, {}, {}, none);
    const FilePart made = m.toFilePart(QDateTime(), QStringLiteral("fallback"), QStringLiteral("m"), 100);
    EXPECT_EQ(made.id, QStringLiteral("42"));
    EXPECT_EQ(made.size, 9);
    EXPECT_EQ(made.createdAt.toString(Qt::ISODate), QStringLiteral("2025-05-06T07:08:09Z"));
    EXPECT_FALSE(made.isSynthetic);
}

}  // namespace
}  // namespace qd::tessary
