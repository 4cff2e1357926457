#include "tessary/widgets/resource/file_preview_views.h"

#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/buttons/progress_circle.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/citation/citation_aware_markdown.h"
#include "tessary/widgets/resource/csv_preview_table.h"
#include "tessary/widgets/resource/file_content_loader.h"
#include "tessary/widgets/resource/file_preview_state.h"
#include "tessary/widgets/resource/models/open_file_tab.h"
#include "tessary/widgets/resource/models/text_controllers.h"
#include "widgets/markdown/crv_markdown.h"
#include "plat/qt/app_module.h"
#include "tessary/core/logging.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QWheelEvent>

namespace qd::tessary {

namespace file_preview {

QString typeLabel(WorkspaceFileType type) {
    switch (type) {
    case WorkspaceFileType::data: return QStringLiteral("数据文件");
    case WorkspaceFileType::report: return QStringLiteral("报告文件");
    case WorkspaceFileType::code: return QStringLiteral("代码文件");
    case WorkspaceFileType::image: return QStringLiteral("图片文件");
    case WorkspaceFileType::document: return QStringLiteral("文档文件");
    case WorkspaceFileType::spreadsheet: return QStringLiteral("表格文件");
    case WorkspaceFileType::chart: return QStringLiteral("图表文件");
    case WorkspaceFileType::config: return QStringLiteral("配置文件");
    case WorkspaceFileType::log: return QStringLiteral("日志文件");
    case WorkspaceFileType::other: break;
    }
    return QStringLiteral("其他文件");
}

QString iconFor(const QString& fileName, bool withCsv) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString ext = (dot < 0 ? fileName : fileName.mid(dot + 1)).toLower();
    static const QHash<QString, QString> icons{
        {QStringLiteral("js"), QStringLiteral("code")},        {QStringLiteral("ts"), QStringLiteral("code")},
        {QStringLiteral("py"), QStringLiteral("code")},        {QStringLiteral("java"), QStringLiteral("code")},
        {QStringLiteral("cpp"), QStringLiteral("code")},       {QStringLiteral("c"), QStringLiteral("code")},
        {QStringLiteral("go"), QStringLiteral("code")},        {QStringLiteral("rs"), QStringLiteral("code")},
        {QStringLiteral("html"), QStringLiteral("web")},       {QStringLiteral("htm"), QStringLiteral("web")},
        {QStringLiteral("css"), QStringLiteral("palette")},    {QStringLiteral("scss"), QStringLiteral("palette")},
        {QStringLiteral("md"), QStringLiteral("description")}, {QStringLiteral("json"), QStringLiteral("data_object")},
        {QStringLiteral("yaml"), QStringLiteral("data_object")}, {QStringLiteral("yml"), QStringLiteral("data_object")},
        {QStringLiteral("xml"), QStringLiteral("data_object")}, {QStringLiteral("png"), QStringLiteral("image")},
        {QStringLiteral("jpg"), QStringLiteral("image")},      {QStringLiteral("jpeg"), QStringLiteral("image")},
        {QStringLiteral("gif"), QStringLiteral("image")},      {QStringLiteral("pdf"), QStringLiteral("picture_as_pdf")},
    };
    if (withCsv && ext == u"csv") {
        return QStringLiteral("table_chart");
    }
    return icons.value(ext, QStringLiteral("insert_drive_file"));
}

QString infoLine(const OpenFileTab& tab, const QString& separator) {
    QStringList parts;
    if (tab.isMarkdownFile()) {
        parts << (tab.mdViewMode == MdViewMode::preview ? QStringLiteral("预览模式") : QStringLiteral("编辑模式"));
    } else if (tab.isHtmlFile()) {
        parts << (tab.htmlViewMode == HtmlViewMode::preview ? QStringLiteral("预览模式") : QStringLiteral("编辑模式"));
    }
    parts << typeLabel(tab.file.type);
    if (const auto size = tab.file.sizeDisplay()) {
        parts << *size;
    }
    return parts.join(separator);
}

QString highlightingFor(const QString& key) {
    static const QHash<QString, QString> modes{
        {QStringLiteral("html"), QStringLiteral("html")},        {QStringLiteral("htm"), QStringLiteral("html")},
        {QStringLiteral("js"), QStringLiteral("javascript")},    {QStringLiteral("javascript"), QStringLiteral("javascript")},
        {QStringLiteral("ts"), QStringLiteral("typescript")},    {QStringLiteral("typescript"), QStringLiteral("typescript")},
        {QStringLiteral("py"), QStringLiteral("python")},        {QStringLiteral("python"), QStringLiteral("python")},
        {QStringLiteral("yaml"), QStringLiteral("yaml")},        {QStringLiteral("yml"), QStringLiteral("yaml")},
        {QStringLiteral("json"), QStringLiteral("json")},        {QStringLiteral("css"), QStringLiteral("css")},
        {QStringLiteral("scss"), QStringLiteral("css")},
    };
    return modes.value(key.toLower());
}

namespace {

QWidget* centred(std::initializer_list<QWidget*> children) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->addStretch(1);
    for (QWidget* child : children) {
        layout->addWidget(child, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
    return holder;
}

QWidget* errorView(const QString& message) {
    const QColor error = kit::scheme().error;
    QLabel* label = kit::text(message, {.size = 14, .color = error, .selectable = true});
    label->setAlignment(Qt::AlignCenter);
    return centred({kit::icon(QStringLiteral("error_outline"), error, 48), label});
}

QWidget* emptyView(const QString& message) {
    const QColor muted = kit::scheme().onSurfaceVariant;
    return centred({kit::icon(QStringLiteral("description"), kit::withAlpha(muted, 0.5), 48),
                    kit::text(message, {.size = 14, .color = muted})});
}

// A read-only text in a scrolling view; long texts are cut to what the views show.
QWidget* plainTextView(const QString& text, bool mono) {
    auto* view = new QPlainTextEdit;
    view->setReadOnly(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont font = view->font();
    if (mono) {
        font.setFamilies({kit::monoFamily(), framework::platformDefaultFontFamily()});
        font.setPixelSize(13);
    } else {
        font.setPixelSize(14);
    }
    view->setFont(font);
    view->setPlainText(text.left(file_content_loader::kMaxShownChars));
    return view;
}

QWidget* scrolling(QWidget* content) {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* padded = new QWidget;
    auto* layout = new QVBoxLayout(padded);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(content);
    layout->addStretch(1);
    area->setWidget(padded);
    return area;
}

QWidget* markdownPreview(const QString& text, bool citations) {
    if (citations && text.contains(QStringLiteral("[^"))) {
        return scrolling(new CitationAwareMarkdown(text));
    }
    return scrolling(new widgets::CrvMarkdown(text));
}

QWidget* imageView(const OpenFileTab& tab) {
    if (!QFileInfo::exists(tab.file.path)) {
        return errorView(QStringLiteral("图片不存在: ") + tab.file.path);
    }
    QImageReader reader(tab.file.path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        return errorView(QStringLiteral("图片加载失败: ") + reader.errorString());
    }
    return new ZoomableImageView(image);
}

// The Markdown editor: a plain monospace text field writing into the tab's controller.
QWidget* markdownEditor(const std::shared_ptr<TextController>& controller) {
    auto* edit = new QPlainTextEdit;
    edit->setFrameShape(QFrame::NoFrame);
    QFont font = edit->font();
    font.setFamilies({kit::monoFamily(), framework::platformDefaultFontFamily()});
    font.setPixelSize(13);
    edit->setFont(font);
    edit->setPlainText(controller->text());
    edit->setObjectName(QStringLiteral("markdownEditor"));
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
                     [edit, weak = std::weak_ptr<TextController>(controller)] {
                         if (auto held = weak.lock()) {
                             held->setText(edit->toPlainText());
                         }
                     });
    return edit;
}

QWidget* body(FilePreviewPanelState& state, const OpenFileTab& tab, Flavour flavour) {
    const bool panel = flavour == Flavour::panel;
    if (tab.isLoading) {
        auto* spinner = new framework::ProgressCircle(32);
        return centred({spinner, kit::text(QStringLiteral("加载中..."), {.size = 14, .color = kit::scheme().onSurfaceVariant})});
    }
    if (tab.errorMessage) {
        return errorView(*tab.errorMessage);
    }
    if (tab.file.isImage()) {
        return imageView(tab);
    }
    if (panel && tab.isCsvFile() && (tab.csv || tab.content)) {
        return tab.csv ? new CsvPreviewTable(*tab.csv) : new CsvPreviewTable(*tab.content);
    }
    if (!tab.content) {
        return emptyView(panel ? QStringLiteral("选择文件以预览") : QStringLiteral("暂无内容"));
    }
    const QString& content = *tab.content;
    if (tab.readOnly) {
        return plainTextView(content, true);
    }
    if (tab.isMarkdownFile()) {
        if (tab.mdViewMode == MdViewMode::edit && tab.mdEditController) {
            return markdownEditor(tab.mdEditController);
        }
        return markdownPreview(content, panel);
    }
    if (tab.isHtmlFile()) {
        if (tab.htmlViewMode == HtmlViewMode::preview) {
            if (!tab.webViewController) {
                return centred({kit::text(QStringLiteral("无法加载预览"), {.size = 14, .color = kit::scheme().onSurfaceVariant})});
            }
            return new HtmlPageView(tab.webViewController);
        }
        if (tab.codeController) {
            return new CodeEditorView(tab.codeController, panel);
        }
        return plainTextView(content, true);
    }
    (void)state;
    if (panel) {
        return plainTextView(content, true);
    }
    return plainTextView(content, tab.file.isCode());
}

}  // namespace

QWidget* contentView(FilePreviewPanelState& state, const OpenFileTab& tab, Flavour flavour) {
    QWidget* content = body(state, tab, flavour);
    if (!tab.notice || tab.isLoading || tab.errorMessage) {
        return content;
    }
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QColor tint = kit::palette::proposal();
    framework::BoxDecoration band;
    band.fill = kit::withAlpha(tint, 0.12);
    auto* notice = kit::box(kit::row({kit::icon(QStringLiteral("info_outline"), tint, 16),
                                      kit::text(*tab.notice, {.size = 12, .color = kit::scheme().onSurface}), nullptr},
                                     8),
                            band, framework::EdgeInsets::symmetric(12, 6));
    notice->setObjectName(QStringLiteral("notice"));
    layout->addWidget(notice);
    layout->addWidget(content, 1);
    return holder;
}

}  // namespace file_preview

HtmlPageView::HtmlPageView(std::shared_ptr<PageController> page, QWidget* parent)
    : QTextBrowser(parent), page_(std::move(page)) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setObjectName(QStringLiteral("htmlPage"));
    setHtml(page_->html());
    connect(page_.get(), &PageController::loaded, this, [this] { setHtml(page_->html()); });
}

QVariant HtmlPageView::loadResource(int, const QUrl&) {
    // Nothing is fetched for a page: neither local files nor the network.
    return {};
}

namespace {

CodeEditorFactory codeEditorFactory() {
    static const auto factory = plat::appModuleEntry<CodeEditorFactory>(
        kCodeEditorModule, kCodeEditorEntry, lcTessary, "Code opens as plain text: the editor module cannot be loaded:");
    return factory;
}

}  // namespace

CodeEditorView::CodeEditorView(std::shared_ptr<TextController> controller, bool themed, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto changed = [this](const QString& text) { controller_->setText(text); };
    if (const CodeEditorFactory factory = codeEditorFactory()) {
        editor_ = factory({controller_->text(), controller_->languageKey(), themed, changed}, this);
    } else {
        auto* plain = new QPlainTextEdit(this);
        plain->setPlainText(controller_->text());
        connect(plain, &QPlainTextEdit::textChanged, this, [plain, changed] { changed(plain->toPlainText()); });
        editor_ = plain;
    }
    editor_->setObjectName(QStringLiteral("codeEditor"));
    layout->addWidget(editor_);
}

namespace {

class FittingView : public QGraphicsView {
public:
    using QGraphicsView::QGraphicsView;
    std::function<void(QWheelEvent*)> onWheel;

protected:
    void wheelEvent(QWheelEvent* event) override {
        if (onWheel) {
            onWheel(event);
        }
    }
};

}  // namespace

ZoomableImageView::ZoomableImageView(const QImage& image, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scene = new QGraphicsScene(this);
    scene->addPixmap(QPixmap::fromImage(image));
    auto* view = new FittingView(scene, this);
    view->onWheel = [this](QWheelEvent* event) { wheelEvent(event); };
    view_ = view;
    view_->setObjectName(QStringLiteral("imageView"));
    view_->setFrameShape(QFrame::NoFrame);
    view_->setBackgroundBrush(kit::scheme().surfaceContainerLowest);
    view_->setDragMode(QGraphicsView::ScrollHandDrag);
    view_->setRenderHint(QPainter::SmoothPixmapTransform);
    layout->addWidget(view_);
}

void ZoomableImageView::zoomBy(qreal factor) {
    const qreal next = std::clamp(zoom_ * factor, 0.5, 4.0);
    view_->scale(next / zoom_, next / zoom_);
    zoom_ = next;
}

void ZoomableImageView::wheelEvent(QWheelEvent* event) {
    zoomBy(event->angleDelta().y() > 0 ? 1.25 : 0.8);
    event->accept();
}

}  // namespace qd::tessary
