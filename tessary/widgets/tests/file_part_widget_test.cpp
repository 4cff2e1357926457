#include "tessary/widgets/parts/file_part_widget.h"
#include "tessary/widgets/parts/part_widget_registry.h"
#include "tessary/widgets/parts/read_only_file_page.h"

#include "framework/core/application.h"
#include "framework/core/json_parse.h"
#include "framework/tests/widget_test_support.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "framework/ui/widgets/images/image_loader.h"
#include "tessary/core/task/models/workspace_file.h"
#include "tessary/widgets/chat_view_services.h"
#include "tessary/widgets/tests/chat_test_support.h"
#include "testing/event_wait.h"
#include "testing/fakes/fake_platform_services.h"
#include "testing/loopback_http_server.h"
#include "widgets/markdown/md_image.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;

QByteArray png(int w, int h) {
    return chat_test::pngBytes(w, h, Qt::darkCyan);
}

class FileParts : public framework::testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("ws"));
        QDir(dir_.path()).mkpath(QStringLiteral("out"));
        write(ws(QStringLiteral("notes.md")), "# 笔记\n正文");
        write(ws(QStringLiteral("scan.png")), png(64, 32));
        write(dir_.path() + QStringLiteral("/out/secret.txt"), "secret");
        QFile::link(dir_.path() + QStringLiteral("/out/secret.txt"), ws(QStringLiteral("link.txt")));
        const QString root = QDir(ws(QString())).canonicalPath();
        saved_ = chatViewServices();
        chatViewServices().localAccess = [root](const QString& canonical) { return canonical.startsWith(root + u'/'); };
        chatViewServices().showFilePreview = [this](QWidget*, const WorkspaceFile& file) { previewed_.append(file); };
        server_.setHandler([this](const test::HttpRequest& request, test::HttpResponder& responder) {
            requests_ << request.path;
            if (request.path == QLatin1String("/pic.png")) {
                responder.respond(200, {{"Content-Type", "image/png"}}, png(40, 20));
            } else {
                responder.respond(404, {}, "no");
            }
        });
        widgets::MarkdownImagePolicy::setTrustedHosts({QStringLiteral("127.0.0.1")});
        widgets::MarkdownImagePolicy::setLoader(&loader_);
        framework::Application::on(QStringLiteral("toast"), toastListener_);
    }
    void TearDown() override {
        framework::Application::off(QStringLiteral("toast"), toastListener_);
        widgets::MarkdownImagePolicy::setTrustedHosts({});
        widgets::MarkdownImagePolicy::setLoader(nullptr);
        chatViewServices() = saved_;
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString ws(const QString& name) const { return dir_.path() + QStringLiteral("/ws/") + name; }
    FilePart part(const QString& recordJson, std::optional<QString> url = {}, QString mime = {}) const {
        QString text = recordJson;
        text.replace(QStringLiteral("$WS"), dir_.path() + QStringLiteral("/ws"));
        FilePart p;
        p.id = QStringLiteral("f1");
        p.messageId = QStringLiteral("m1");
        p.metadataMap = framework::parseJson(text.toStdString());
        p.url = url;
        p.mime = mime;
        return p;
    }

    QTemporaryDir dir_;
    ChatViewServices saved_;
    QList<WorkspaceFile> previewed_;
    QStringList toasts_;
    framework::EventListener toastListener_ = [this](const QVariant& text) { toasts_ << text.toString(); };
    test::LoopbackHttpServer server_;
    framework::ImageLoader loader_;
    QStringList requests_;
};

TEST_F(FileParts, CardKinds) {
    using Card = FilePartWidget::Card;
    struct Case {
        const char* name;
        FilePart part;
        Card card;
    };
    for (const Case& c : {
             Case{"file", part(QStringLiteral(R"({"localPath": "$WS/notes.md"})")), Card::file},
             Case{"local image", part(QStringLiteral(R"({"localPath": "$WS/scan.png"})")), Card::localImage},
             Case{"missing", part(QStringLiteral(R"({"localPath": "$WS/gone.pdf", "status": "expired"})")),
                  Card::missing},
             Case{"linked out of the workspace", part(QStringLiteral(R"({"localPath": "$WS/link.txt"})")), Card::missing},
             Case{"remote file", part(QStringLiteral("{}"), server_.baseUrl() + QStringLiteral("/doc.pdf")),
                  Card::remoteFile},
             Case{"remote image by MIME", part(QStringLiteral("{}"), QStringLiteral("https://unanswered.invalid/x"),
                                               QStringLiteral("image/jpeg")),
                  Card::remoteImage},
         }) {
        FilePartWidget widget(c.part);
        EXPECT_EQ(widget.card(), c.card) << c.name;
    }
    FilePartWidget expired(part(QStringLiteral(R"({"localPath": "$WS/gone.pdf", "status": "expired"})")));
    const QStringList texts = expired.findChild<AttachmentMetadataView*>()->shownTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("附件已过期，无法打开。")));
    EXPECT_TRUE(texts.contains(ws(QStringLiteral("gone.pdf"))));
    FilePartWidget linked(part(QStringLiteral(R"({"localPath": "$WS/link.txt"})")));
    EXPECT_TRUE(linked.findChild<AttachmentMetadataView*>()->shownTexts().contains(
        QStringLiteral("附件不在工作区或附件目录内，无法打开。")));
}

TEST_F(FileParts, OpeningFiles) {
    FilePartWidget file(part(QStringLiteral(R"({"localPath": "$WS/notes.md", "name": "笔记"})")));
    file.shell()->tap();
    ASSERT_EQ(previewed_.size(), 1);
    EXPECT_EQ(previewed_[0].name, QStringLiteral("笔记"));
    EXPECT_EQ(previewed_[0].path, QFileInfo(ws(QStringLiteral("notes.md"))).canonicalFilePath());
    EXPECT_EQ(previewed_[0].type, WorkspaceFileType::document);

    // Deleted after the card was built: the record's missing text, else the generic one.
    FilePartWidget gone(part(QStringLiteral(R"({"localPath": "$WS/tmp.md", "missing": true})")));
    FilePartWidget plain(part(QStringLiteral(R"({"localPath": "$WS/tmp2.md"})")));
    gone.openFile();
    plain.openFile();
    EXPECT_EQ(toasts_, (QStringList{QStringLiteral("附件已丢失、过期或尚未落盘，无法打开。"),
                                    QStringLiteral("文件不存在，无法打开。")}));
    EXPECT_EQ(previewed_.size(), 1);

    // The default page shows the text read-only.
    chatViewServices().showFilePreview = {};
    QWidget window;
    window.resize(500, 400);
    auto* holder = new FilePartWidget(part(QStringLiteral(R"({"localPath": "$WS/notes.md"})")), &window);
    window.show();
    holder->openFile();
    const auto overlays = framework::ModalOverlay::openOver(&window);
    ASSERT_EQ(overlays.size(), 1);
    auto* page = qobject_cast<ReadOnlyFilePage*>(overlays.front()->dialog());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shownText(), QStringLiteral("# 笔记\n正文"));
    overlays.front()->dismiss();
}

TEST_F(FileParts, RemoteImageFromLoopbackAndClickToLoad) {
    FilePartWidget trusted(part(QStringLiteral("{}"), server_.baseUrl() + QStringLiteral("/pic.png")));
    ASSERT_EQ(trusted.card(), FilePartWidget::Card::remoteImage);
    ASSERT_TRUE(test::waitUntil([&] { return trusted.image()->state() == AttachmentImage::State::Ready; }, 5000));
    EXPECT_EQ(requests_, QStringList{QStringLiteral("/pic.png")});

    widgets::MarkdownImagePolicy::setTrustedHosts({QStringLiteral("images.example.org")});
    FilePartWidget untrusted(part(QStringLiteral("{}"), server_.baseUrl() + QStringLiteral("/pic.png?again")));
    ASSERT_EQ(untrusted.card(), FilePartWidget::Card::remoteImage);
    QApplication::processEvents();
    EXPECT_EQ(untrusted.image()->state(), AttachmentImage::State::Blocked);
    EXPECT_EQ(requests_.size(), 1) << "an untrusted host is not contacted before a click";
    framework::testing::render(&untrusted, QSize(320, 0));
    QTest::mouseClick(untrusted.image(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return untrusted.image()->state() == AttachmentImage::State::Ready; }, 5000));

    widgets::MarkdownImagePolicy::setTrustedHosts({QStringLiteral("127.0.0.1")});
    FilePartWidget broken(part(QStringLiteral("{}"), server_.baseUrl() + QStringLiteral("/missing.png")));
    ASSERT_EQ(broken.card(), FilePartWidget::Card::remoteImage);
    ASSERT_TRUE(test::waitUntil([&] { return broken.image()->state() == AttachmentImage::State::Failed; }, 5000));
}

TEST_F(FileParts, ImageViewerPansAndZooms) {
    QWidget window;
    window.resize(500, 400);
    window.show();
    ImageViewerPage* local = ImageViewerPage::show(&window, ws(QStringLiteral("scan.png")), false);
    EXPECT_TRUE(local->hasPicture());
    local->zoomBy(2.0);
    EXPECT_DOUBLE_EQ(local->zoom(), 2.0);
    ImageViewerPage* remote = ImageViewerPage::show(&window, server_.baseUrl() + QStringLiteral("/nothing.png"), true);
    ASSERT_TRUE(test::waitUntil([&] { return remote->failed(); }, 5000));
    for (framework::ModalOverlay* overlay : framework::ModalOverlay::openOver(&window)) {
        overlay->dismiss();
    }
    // A local picture outside the permitted folders is not shown.
    FilePartWidget card(part(QStringLiteral(R"({"localPath": "$WS/scan.png"})")));
    card.showImageViewer(dir_.path() + QStringLiteral("/out/secret.txt"));
    EXPECT_EQ(toasts_, QStringList{QStringLiteral("文件不存在，无法打开。")});
}

TEST_F(FileParts, OnlyWebAddressesAndPermittedFilesReachTheDesktop) {
    test::FakeUrlLauncher launcher;
    chatViewServices().urlLauncher = &launcher;
    FilePartWidget remote(part(QStringLiteral("{}"), QStringLiteral("https://files.example.org/a.pdf")));
    ASSERT_EQ(remote.card(), FilePartWidget::Card::remoteFile);
    remote.shell()->tap();
    EXPECT_FALSE(openWebAddress(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(openWebAddress(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(openWebAddress(QStringLiteral("https://")));
    EXPECT_FALSE(openLocalFileExternally(ws(QStringLiteral("link.txt"))));
    EXPECT_FALSE(openLocalFileExternally(dir_.path() + QStringLiteral("/out/secret.txt")));
    EXPECT_TRUE(openLocalFileExternally(ws(QStringLiteral("notes.md"))));
    QApplication::processEvents();
    EXPECT_EQ(launcher.launched(),
              (QList<QUrl>{QUrl(QStringLiteral("https://files.example.org/a.pdf")),
                           QUrl::fromLocalFile(QFileInfo(ws(QStringLiteral("notes.md"))).canonicalFilePath())}));
}

TEST_F(FileParts, RegistryNamesMatchExactly) {
    PartWidgetRegistry::initialize();
    PartWidgetRegistry::initialize();
    EXPECT_EQ(PartWidgetRegistry::registeredTypes(),
              (QStringList{"text", "reasoning", "tool", "skill", "file", "diff", "snapshot", "agent", "subtask",
                           "retry", "question"}));
    EXPECT_NE(PartWidgetRegistry::getBuilder(QStringLiteral("file")), nullptr);
    EXPECT_EQ(PartWidgetRegistry::getBuilder(QStringLiteral("File")), nullptr);
    const JsonPart odd(QStringLiteral("File"), framework::parseJson(R"({"type": "File", "metadata": {"a": 1}})"));
    std::unique_ptr<QWidget> unknown(PartWidgetRegistry::buildPart(nullptr, odd));
    EXPECT_EQ(unknown->findChild<QWidget*>(QStringLiteral("unknownPart")) != nullptr ||
                  unknown->objectName() == QStringLiteral("unknownPart"),
              true);
    const FilePart file = part(QStringLiteral(R"({"localPath": "$WS/notes.md"})"));
    std::unique_ptr<QWidget> view(PartWidgetRegistry::buildPart(nullptr, file));
    EXPECT_NE(dynamic_cast<FilePartWidget*>(view.get()), nullptr);
}

}  // namespace
}  // namespace qd::tessary
