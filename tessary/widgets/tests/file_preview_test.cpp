#include "framework/core/application.h"
#include "framework/core/errors.h"
#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "testing/event_wait.h"
#include "testing/fake_clock.h"
#include "testing/font_coverage.h"
#include "testing/run_task.h"
#include "testing/screenshots.h"
#include "tessary/widgets/chat_view_services.h"
#include "tessary/widgets/resource/csv_preview_table.h"
#include "tessary/widgets/resource/file_preview_panel.h"
#include "tessary/widgets/resource/file_preview_single.h"
#include "tessary/widgets/resource/file_preview_views.h"
#include "tessary/widgets/resource/file_tab_bar.h"
#include "tessary/widgets/resource/models/text_controllers.h"
#include "widgets/markdown/crv_markdown.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

class FilePreviews : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("ws"));
        QDir(dir_.path()).mkpath(QStringLiteral("out"));
        root_ = QDir(ws(QString())).canonicalPath();
        saved_ = chatViewServices();
        const QString root = root_;
        chatViewServices().localAccess = [root](const QString& canonical) { return canonical.startsWith(root + u'/'); };
        framework::Application::on(QStringLiteral("toast"), toastListener_);
    }
    void TearDown() override {
        framework::Application::off(QStringLiteral("toast"), toastListener_);
        chatViewServices() = saved_;
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString ws(const QString& name) const { return dir_.path() + QStringLiteral("/ws/") + name; }
    WorkspaceFile file(const QString& name, std::optional<QString> path = {}) const {
        WorkspaceFile f;
        f.id = name;
        f.name = name;
        f.path = path.value_or(ws(name));
        const qsizetype dot = name.lastIndexOf(u'.');
        f.type = WorkspaceFile::inferTypeFromExtension(dot < 0 ? QString() : name.mid(dot + 1));
        f.size = QFileInfo(f.path).exists() ? std::optional<qint64>(QFileInfo(f.path).size()) : std::nullopt;
        return f;
    }
    FilePreviewPanelState::Options options() {
        FilePreviewPanelState::Options o;
        o.clock = &clock_;
        o.onAllTabsClosed = [this] { ++allClosed_; };
        o.onCloseAll = [this] { ++closeAll_; };
        return o;
    }
    static void settle(FilePreviewPanelState& state) {
        ASSERT_TRUE(test::waitUntil([&] { return state.pendingLoads() == 0; }, 10000));
        QApplication::processEvents();
    }

    QTemporaryDir dir_;
    QString root_;
    ChatViewServices saved_;
    test::FakeClock clock_;
    int allClosed_ = 0;
    int closeAll_ = 0;
    QStringList toasts_;
    framework::EventListener toastListener_ = [this](const QVariant& text) { toasts_ << text.toString(); };
};

QStringList names(const FilePreviewPanelState& state) {
    QStringList out;
    for (const OpenFileTab& tab : state.openTabs()) {
        out << tab.name();
    }
    return out;
}

QString selectedName(const FilePreviewPanelState& state) {
    const OpenFileTab* tab = state.selectedTab();
    return tab ? tab->name() : QStringLiteral("-");
}

TEST_F(FilePreviews, TabOperations) {
    struct Case {
        const char* name;
        // Letters open files a.txt, b.txt, …, "+" moves the clock 1 s, "s<x>" selects, "c<x>" closes,
        // "cz" closes a path without a tab, "C" closes all.
        QStringList script;
        QStringList tabs;
        QString selected;
        int allClosed;
        int closeAll;
    };
    const QList<Case> cases{
        {"close the active middle tab", {"a", "+", "b", "+", "c", "+", "sb", "cb"}, {"a", "c"}, "c", 0, 0},
        {"close the active last tab", {"a", "+", "b", "+", "c", "cc"}, {"a", "b"}, "b", 0, 0},
        {"close the only tab", {"a", "ca"}, {}, "-", 1, 0},
        {"close a tab that is not selected", {"a", "+", "b", "+", "c", "ca"}, {"b", "c"}, "c", 0, 0},
        {"close a path without a tab", {"a", "+", "b", "cz"}, {"a", "b"}, "b", 0, 0},
        {"close all", {"a", "+", "b", "C"}, {}, "-", 1, 1},
        {"the eleventh file closes the least recently used",
         {"a", "+", "b", "+", "c", "+", "d", "+", "e", "+", "f", "+", "g", "+", "h", "+", "i", "+", "j", "+", "sa", "+", "k"},
         {"a", "c", "d", "e", "f", "g", "h", "i", "j", "k"}, "k", 0, 0},
        {"equal times close the earlier tab in the list",
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"},
         {"b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}, "k", 0, 0},
        {"reopening selects and touches", {"a", "+", "b", "+", "a", "+", "c", "+", "d", "+", "e", "+", "f", "+", "g", "+", "h", "+", "i", "+", "j", "+", "k"},
         {"a", "c", "d", "e", "f", "g", "h", "i", "j", "k"}, "k", 0, 0},
    };
    for (const QString letter : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}) {
        write(ws(letter + QStringLiteral(".txt")), letter.toUtf8());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        allClosed_ = closeAll_ = 0;
        FilePreviewPanelState state(options());
        for (const QString& step : c.script) {
            if (step == u"+") {
                clock_.setNowMs(clock_.nowMs() + 1000);
            } else if (step == u"C") {
                state.closeAllTabs();
            } else if (step.size() == 2 && step[0] == u's') {
                state.selectTab(ws(step.mid(1) + QStringLiteral(".txt")));
            } else if (step.size() == 2 && step[0] == u'c') {
                state.closeTab(ws(step.mid(1) + QStringLiteral(".txt")));
            } else {
                state.openFile(file(step + QStringLiteral(".txt")));
            }
        }
        QStringList expected;
        for (const QString& n : c.tabs) {
            expected << n + QStringLiteral(".txt");
        }
        EXPECT_EQ(names(state), expected);
        EXPECT_EQ(selectedName(state), c.selected == u"-" ? c.selected : c.selected + QStringLiteral(".txt"));
        EXPECT_EQ(allClosed_, c.allClosed);
        EXPECT_EQ(closeAll_, c.closeAll);
        settle(state);
    }
}

TEST_F(FilePreviews, LoadStates) {
    write(ws(QStringLiteral("notes.MD")), "# 标题\n正文");
    write(ws(QStringLiteral("page.HTM")), "<h1>Hi</h1><script>alert(1)</script>");
    write(ws(QStringLiteral("binary.bin")), QByteArray("\xff\xfe\x00\x01", 4));
    write(ws(QStringLiteral("pic.png")), "not really a picture");
    write(ws(QStringLiteral("plain")), "no extension");
    write(dir_.path() + QStringLiteral("/out/secret.txt"), "secret");
    FilePreviewPanelState state(options());
    for (const QString& name : QStringList{"notes.MD", "page.HTM", "binary.bin", "pic.png", "plain", "gone.txt"}) {
        state.openFile(file(name));
    }
    state.openFile(file(QStringLiteral("secret.txt"), dir_.path() + QStringLiteral("/out/secret.txt")));
    settle(state);

    const OpenFileTab* md = state.tab(ws(QStringLiteral("notes.MD")));
    ASSERT_NE(md, nullptr);
    EXPECT_TRUE(md->isMarkdownFile());
    EXPECT_EQ(md->content, QStringLiteral("# 标题\n正文"));
    EXPECT_NE(md->codeController, nullptr);

    const OpenFileTab* html = state.tab(ws(QStringLiteral("page.HTM")));
    EXPECT_TRUE(html->isHtmlFile());
    ASSERT_NE(html->webViewController, nullptr);
    EXPECT_EQ(html->codeController->languageKey(), QStringLiteral("html"));

    const OpenFileTab* binary = state.tab(ws(QStringLiteral("binary.bin")));
    EXPECT_EQ(binary->errorMessage, QStringLiteral("加载文件失败: 不是有效的 UTF-8 文本"));
    EXPECT_FALSE(binary->content);

    const OpenFileTab* picture = state.tab(ws(QStringLiteral("pic.png")));
    EXPECT_FALSE(picture->isLoading);
    EXPECT_FALSE(picture->content);
    EXPECT_FALSE(picture->errorMessage);

    EXPECT_EQ(state.tab(ws(QStringLiteral("plain")))->content, QStringLiteral("no extension"));
    EXPECT_EQ(file_preview::iconFor(QStringLiteral("plain"), true), QStringLiteral("insert_drive_file"));
    EXPECT_EQ(state.tab(ws(QStringLiteral("gone.txt")))->errorMessage, QStringLiteral("文件不存在: ") + ws(QStringLiteral("gone.txt")));
    EXPECT_EQ(state.tab(dir_.path() + QStringLiteral("/out/secret.txt"))->errorMessage,
              QStringLiteral("加载文件失败: 此文件不在可访问的文件夹内"));
    // The copy action has nothing for pictures and failed tabs.
    EXPECT_FALSE(state.copyText(*picture));
    EXPECT_FALSE(state.copyText(*binary));
}

TEST_F(FilePreviews, ReopeningReadsAChangedFileUnlessEdited) {
    write(ws(QStringLiteral("a.txt")), "first");
    write(ws(QStringLiteral("b.md")), "draft");
    FilePreviewPanelState state(options());
    state.openFile(file(QStringLiteral("a.txt")));
    state.openFile(file(QStringLiteral("b.md")));
    settle(state);
    state.toggleMdViewMode(ws(QStringLiteral("b.md")));
    state.tab(ws(QStringLiteral("b.md")))->mdEditController->setText(QStringLiteral("my edit"));
    EXPECT_TRUE(state.tab(ws(QStringLiteral("b.md")))->hasEdited);

    write(ws(QStringLiteral("a.txt")), "second, longer");
    write(ws(QStringLiteral("b.md")), "agent rewrote it");
    state.openFile(file(QStringLiteral("a.txt")));
    state.openFile(file(QStringLiteral("b.md")));
    settle(state);
    EXPECT_EQ(state.tab(ws(QStringLiteral("a.txt")))->content, QStringLiteral("second, longer"));
    EXPECT_EQ(state.tab(ws(QStringLiteral("b.md")))->mdEditController->text(), QStringLiteral("my edit"));
    EXPECT_TRUE(state.tab(ws(QStringLiteral("b.md")))->hasEdited);
}

TEST_F(FilePreviews, MarkdownEditsSurviveModesAndSaveAtomically) {
    write(ws(QStringLiteral("notes.md")), "old");
    FilePreviewPanelState::Options o = options();
    QStringList saved;
    o.onSave = [&saved](QString path, QString text) -> QCoro::Task<> {
        saved << path + u'=' + text;
        co_return;
    };
    FilePreviewPanelState state(o);
    const QString path = ws(QStringLiteral("notes.md"));
    state.openFile(file(QStringLiteral("notes.md")));
    settle(state);
    state.toggleMdViewMode(path);
    state.tab(path)->mdEditController->setText(QStringLiteral("new text"));
    state.toggleMdViewMode(path);
    EXPECT_EQ(state.tab(path)->content, QStringLiteral("new text"));
    EXPECT_TRUE(state.tab(path)->hasEdited);
    state.toggleMdViewMode(path);
    EXPECT_EQ(state.tab(path)->mdEditController->text(), QStringLiteral("new text"));
    test::runTask(state.saveContent(path));
    EXPECT_EQ(read(path), QByteArray("new text"));
    EXPECT_EQ(saved, QStringList{path + QStringLiteral("=new text")});
    EXPECT_FALSE(state.tab(path)->hasEdited);
    EXPECT_EQ(toasts_.last(), QStringLiteral("已保存"));
}

TEST_F(FilePreviews, AFailingHostSaveKeepsTheTabEdited) {
    write(ws(QStringLiteral("page.html")), "<p>a</p>");
    FilePreviewPanelState::Options o = options();
    o.onSave = [](QString, QString) -> QCoro::Task<> {
        throw framework::Error(QStringLiteral("工作区未绑定"));
        co_return;
    };
    FilePreviewPanelState state(o);
    const QString path = ws(QStringLiteral("page.html"));
    state.openFile(file(QStringLiteral("page.html")));
    settle(state);
    state.toggleHtmlViewMode(path);
    state.tab(path)->codeController->setText(QStringLiteral("<p>b</p>"));
    ASSERT_TRUE(state.canSave(*state.tab(path)));
    test::runTask(state.saveContent(path));
    EXPECT_EQ(toasts_.last(), QStringLiteral("保存失败: 工作区未绑定"));
    EXPECT_TRUE(state.tab(path)->hasEdited);
    // The panel writes nothing itself for HTML: the host's save is the only way to storage.
    EXPECT_EQ(read(path), QByteArray("<p>a</p>"));
    // Switching back to the preview shows the edited page.
    state.toggleHtmlViewMode(path);
    EXPECT_EQ(state.tab(path)->webViewController->html(), QStringLiteral("<p>b</p>"));
}

TEST_F(FilePreviews, HtmlWithoutHostSaveCannotSave) {
    write(ws(QStringLiteral("page.html")), "<p>a</p>");
    FilePreviewPanel panel(file(QStringLiteral("page.html")), options());
    settle(panel.state());
    const QString path = ws(QStringLiteral("page.html"));
    panel.state().toggleHtmlViewMode(path);
    panel.state().tab(path)->codeController->setText(QStringLiteral("<p>c</p>"));
    QApplication::processEvents();
    QWidget* save = panel.header()->findChild<QWidget*>(QStringLiteral("save"));
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_NE(panel.header()->findChild<QWidget*>(QStringLiteral("editedBadge")), nullptr);
    EXPECT_NE(panel.content()->findChild<QsciScintilla*>(), nullptr);
}

TEST_F(FilePreviews, SinglePageMarksAndSavesHtmlEdits) {
    write(ws(QStringLiteral("page.html")), "<p>a</p>");
    write(ws(QStringLiteral("data.csv")), "a,b\n1,2\n");
    FilePreviewSingle page(file(QStringLiteral("page.html")));
    settle(page.state());
    const QString path = ws(QStringLiteral("page.html"));
    page.state().toggleHtmlViewMode(path);
    page.tab().codeController->setText(QStringLiteral("<p>edited</p>"));
    EXPECT_TRUE(page.tab().hasEdited);
    test::runTask(page.state().saveContent(path));
    EXPECT_EQ(read(path), QByteArray("<p>edited</p>"));
    EXPECT_FALSE(page.tab().hasEdited);

    FilePreviewSingle csv(file(QStringLiteral("data.csv")));
    settle(csv.state());
    EXPECT_EQ(csv.content()->findChild<QTableWidget*>(), nullptr);
    EXPECT_EQ(csv.appBar()->findChild<QLabel*>(QStringLiteral("infoLine"))->text().count(QStringLiteral(" · ")), 1);
    EXPECT_EQ(file_preview::iconFor(QStringLiteral("data.csv"), false), QStringLiteral("insert_drive_file"));

    write(ws(QStringLiteral("bad.txt")), QByteArray("\xc3\x28", 2));
    FilePreviewSingle bad(file(QStringLiteral("bad.txt")));
    settle(bad.state());
    EXPECT_EQ(bad.tab().errorMessage, QStringLiteral("加载失败: 不是有效的 UTF-8 文本"));
}

TEST_F(FilePreviews, HtmlPreviewRunsNoScriptAndFetchesNothing) {
    auto page = std::make_shared<PageController>(
        QStringLiteral("<h1>报告</h1><img src=\"file:///etc/passwd\"><script>document.write('x')</script>"));
    HtmlPageView view(page);
    EXPECT_FALSE(view.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/passwd"))).isValid());
    EXPECT_FALSE(view.loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("http://example.com/a.css"))).isValid());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("报告")));
    EXPECT_FALSE(view.openLinks());
}

TEST_F(FilePreviews, OpeningInTheBrowserNeedsALauncher) {
    write(ws(QStringLiteral("page.html")), "<p>a</p>");
    FilePreviewPanelState state(options());
    chatViewServices().urlLauncher = nullptr;
    test::runTask(state.openInBrowser(ws(QStringLiteral("page.html")), nullptr));
    EXPECT_EQ(toasts_.last(), QStringLiteral("无法在浏览器中打开"));
}

TEST_F(FilePreviews, PanelAndPageScreenshots) {
    write(ws(QStringLiteral("周报.md")), "# 睡眠周报\n\n- 平均睡眠 **7.2 小时**\n- 深睡占比 21%\n\n> 建议保持规律作息。\n");
    QByteArray csv = "日期,入睡,起床,评分\n";
    for (int i = 1; i <= 30; ++i) {
        csv += QStringLiteral("2026-03-%1,23:%2,07:%3,%4\n").arg(i, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'))
                   .arg((i * 7) % 60, 2, 10, QLatin1Char('0')).arg(60 + i).toUtf8();
    }
    write(ws(QStringLiteral("睡眠.csv")), csv);
    write(ws(QStringLiteral("report.html")), "<html><body><h2>评估报告</h2><p class=\"a\">总分 <b>82</b></p><!-- note --></body></html>");
    for (framework::Brightness brightness : {framework::Brightness::Light, framework::Brightness::Dark}) {
        framework::applyTheme(framework::theme(brightness));
        const QString suffix = brightness == framework::Brightness::Light ? QStringLiteral("_light") : QStringLiteral("_dark");
        {
            FilePreviewPanel panel(file(QStringLiteral("周报.md")), options());
            panel.resize(900, 560);
            panel.state().openFile(file(QStringLiteral("report.html")));
            panel.state().openFile(file(QStringLiteral("睡眠.csv")));
            settle(panel.state());
            panel.show();
            QApplication::processEvents();
            EXPECT_NE(panel.content()->findChild<QTableWidget*>(), nullptr);
            test::saveScreenshot(panel, QStringLiteral("file_preview_csv") + suffix);
            panel.state().selectTab(ws(QStringLiteral("report.html")));
            panel.state().toggleHtmlViewMode(ws(QStringLiteral("report.html")));
            QApplication::processEvents();
            test::saveScreenshot(panel, QStringLiteral("file_preview_html_code") + suffix);
            panel.state().selectTab(ws(QStringLiteral("周报.md")));
            QApplication::processEvents();
            test::saveScreenshot(panel, QStringLiteral("file_preview_panel") + suffix);
            EXPECT_TRUE(test::textsWithoutGlyphs(&panel).isEmpty()) << test::textsWithoutGlyphs(&panel).join(u' ').toStdString();
        }
        {
            FilePreviewSingle page(file(QStringLiteral("周报.md")));
            page.resize(720, 480);
            settle(page.state());
            page.state().toggleMdViewMode(ws(QStringLiteral("周报.md")));
            page.tab().mdEditController->setText(QStringLiteral("# 睡眠周报\n\n已修改"));
            page.QWidget::show();
            QApplication::processEvents();
            test::saveScreenshot(page, QStringLiteral("file_preview_page") + suffix);
            EXPECT_TRUE(test::textsWithoutGlyphs(&page).isEmpty());
        }
    }
    framework::applyTheme(framework::theme(framework::Brightness::Light));
}

}  // namespace
}  // namespace qd::tessary
