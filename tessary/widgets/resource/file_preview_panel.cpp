#include "tessary/widgets/resource/file_preview_panel.h"

#include "framework/core/uncaught_error.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/retire_widget.h"
#include "tessary/widgets/resource/file_preview_views.h"
#include "tessary/widgets/resource/file_tab_bar.h"
#include "tessary/widgets/resource/models/text_controllers.h"

#include <QBoxLayout>
#include <QLabel>

namespace qd::tessary {

namespace file_preview {

QWidget* modeButton(const QString& icon, const QString& tooltip, bool current, std::function<void()> onPress) {
    const auto& colors = kit::scheme();
    QWidget* button = kit::iconButton(icon, current ? colors.primary : colors.onSurfaceVariant, tooltip, 18,
                                      current ? std::function<void()>() : std::move(onPress));
    if (current) {
        button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 6px; }")
                                  .arg(kit::withAlpha(colors.primary, 0.12).name(QColor::HexArgb)));
    }
    return button;
}

void addModeActions(QHBoxLayout* row, FilePreviewPanelState* state, const OpenFileTab& tab, QWidget* page,
                    const QString& refreshTooltip) {
    const auto& colors = kit::scheme();
    const QString path = tab.file.path;
    if (tab.isMarkdownFile()) {
        const bool preview = tab.mdViewMode == MdViewMode::preview;
        row->addWidget(modeButton(QStringLiteral("visibility"), QStringLiteral("预览"), preview,
                                  [state, path] { state->toggleMdViewMode(path); }));
        row->addWidget(modeButton(QStringLiteral("edit"), QStringLiteral("编辑"), !preview,
                                  [state, path] { state->toggleMdViewMode(path); }));
    }
    if (!tab.isHtmlFile()) {
        return;
    }
    const bool preview = tab.htmlViewMode == HtmlViewMode::preview;
    row->addWidget(modeButton(QStringLiteral("visibility"), QStringLiteral("预览"), preview,
                              [state, path] { state->toggleHtmlViewMode(path); }));
    row->addWidget(modeButton(QStringLiteral("code"), QStringLiteral("代码"), !preview,
                              [state, path] { state->toggleHtmlViewMode(path); }));
    QPointer<QWidget> context(page);
    row->addWidget(kit::iconButton(QStringLiteral("open_in_new"), colors.onSurfaceVariant, QStringLiteral("在浏览器中打开"), 18,
                                   [state, path, context] {
                                       framework::detachTask(state->openInBrowser(path, context),
                                                             QStringLiteral("opening a page in the browser"));
                                   }));
    if (preview) {
        row->addWidget(kit::iconButton(QStringLiteral("refresh"), colors.onSurfaceVariant, refreshTooltip, 18,
                                       [state, path] { state->refreshHtmlPreview(path); }));
    }
}

QWidget* editedBadge() {
    QWidget* badge = kit::chip(QStringLiteral("已编辑"), kit::palette::proposal(), 0.14, false, 10);
    badge->setObjectName(QStringLiteral("editedBadge"));
    return badge;
}

QLayout* titleBlock(const OpenFileTab& tab, int nameSize, const QString& separator) {
    const auto& colors = kit::scheme();
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    QLabel* name = kit::text(tab.name(), {.size = qreal(nameSize), .color = colors.onSurface, .weight = 600, .wrap = false});
    name->setObjectName(QStringLiteral("fileName"));
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nameRow->addWidget(name, 1);
    if (tab.hasEdited) {
        nameRow->addWidget(editedBadge());
    }
    titles->addLayout(nameRow);
    QLabel* info = kit::text(infoLine(tab, separator), {.size = 11, .color = colors.onSurfaceVariant, .wrap = false});
    info->setObjectName(QStringLiteral("infoLine"));
    titles->addWidget(info);
    return titles;
}

QString contentKeyOf(const OpenFileTab& tab) {
    const auto ptr = [](const void* p) { return QString::number(quintptr(p), 16); };
    return QStringList{tab.file.path,
                       QString::number(tab.isLoading),
                       tab.errorMessage.value_or(QString()),
                       tab.content ? ptr(tab.content->constData()) + QString::number(tab.content->size()) : QString(),
                       QString::number(int(tab.htmlViewMode)),
                       QString::number(int(tab.mdViewMode)),
                       ptr(tab.codeController.get()),
                       ptr(tab.webViewController.get()),
                       ptr(tab.mdEditController.get()),
                       tab.csv && tab.csv->totalRows ? QString::number(*tab.csv->totalRows) : QStringLiteral("-"),
                       tab.csv ? QString::number(tab.csv->rows.size()) : QString(),
                       tab.notice.value_or(QString())}
        .join(u'\x1f');
}

}  // namespace file_preview

FilePreviewPanel::FilePreviewPanel(const WorkspaceFile& initialFile, FilePreviewPanelState::Options options,
                                   QWidget* parent)
    : QWidget(parent), state_(new FilePreviewPanelState(std::move(options), this)), initialFile_(initialFile) {
    setObjectName(QStringLiteral("filePreviewPanel"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kit::scheme().surface);
    setPalette(palette);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    connect(state_, &FilePreviewPanelState::changed, this, &FilePreviewPanel::rebuild);
    state_->openFile(initialFile_);
    rebuild();
}

void FilePreviewPanel::setInitialFile(const WorkspaceFile& file) {
    if (file == initialFile_) {
        return;
    }
    initialFile_ = file;
    state_->openFile(file);
}

QString FilePreviewPanel::contentKey() const {
    const OpenFileTab* tab = state_->selectedTab();
    return tab ? file_preview::contentKeyOf(*tab) + QString::number(kit::themeStamp()) : QStringLiteral("none");
}

QWidget* FilePreviewPanel::buildHeader(const OpenFileTab& tab) {
    const auto& colors = kit::scheme();
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("previewHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(8);
    framework::BoxDecoration badge;
    badge.fill = kit::withAlpha(colors.primary, 0.1);
    badge.radii = framework::CornerRadii::all(8);
    row->addWidget(kit::box(kit::icon(file_preview::iconFor(tab.name(), true), colors.primary, 18), badge,
                            framework::EdgeInsets::all(6)));
    QLayout* titles = file_preview::titleBlock(tab, 14, QStringLiteral(" • "));
    row->addLayout(titles, 1);
    const QString path = tab.file.path;
    FilePreviewPanelState* state = state_;
    file_preview::addModeActions(row, state_, tab, this, QStringLiteral("刷新预览"));
    const bool mdSave = tab.isMarkdownFile() && tab.mdViewMode == MdViewMode::edit && tab.hasEdited;
    const bool htmlSave = tab.isHtmlFile() && tab.htmlViewMode == HtmlViewMode::code && tab.hasEdited;
    if (mdSave || htmlSave) {
        QWidget* save = kit::iconButton(QStringLiteral("save"), colors.primary, QStringLiteral("保存"), 18, [state, path] {
            framework::detachTask(state->saveContent(path), QStringLiteral("saving a file of the preview"));
        });
        save->setEnabled(mdSave || state_->canSave(tab));
        row->addWidget(save);
    }
    QWidget* copy = kit::iconButton(QStringLiteral("content_copy"), colors.onSurfaceVariant, QStringLiteral("复制内容"), 18,
                                    [state, path] { state->copyContent(path); });
    copy->setEnabled(tab.content.has_value());
    row->addWidget(copy);
    return header;
}

void FilePreviewPanel::rebuild() {
    const OpenFileTab* tab = state_->selectedTab();
    const QString key = contentKey();
    const bool newContent = key != shownKey_ || content_ == nullptr;
    // The strip and the header are cheap; the content view is kept while only marks changed.
    for (QWidget** piece : {&tabBar_, &header_, &divider_}) {
        if (*piece) {
            retireWidget((*piece));
            *piece = nullptr;
        }
    }
    if (newContent && content_) {
        retireWidget(content_);
        content_ = nullptr;
    }
    FilePreviewPanelState* state = state_;
    tabBar_ = new FileTabBar(state_->openTabs(), state_->selectedPath(),
                             {.onSelect = [state](const QString& path) { state->selectTab(path); },
                              .onClose = [state](const QString& path) { state->closeTab(path); },
                              .onCloseAll = [state] { state->closeAllTabs(); }});
    layout_->insertWidget(0, tabBar_);
    if (tab) {
        header_ = buildHeader(*tab);
        layout_->insertWidget(1, header_);
        divider_ = new QWidget;
        divider_->setFixedHeight(1);
        divider_->setStyleSheet(QStringLiteral("background: %1;").arg(kit::scheme().outlineVariant.name()));
        layout_->insertWidget(2, divider_);
    }
    if (newContent) {
        if (tab) {
            content_ = file_preview::contentView(*state_, *tab, file_preview::Flavour::panel);
        } else {
            const QColor muted = kit::scheme().onSurfaceVariant;
            content_ = kit::column({nullptr, kit::icon(QStringLiteral("tab"), kit::withAlpha(muted, 0.5), 48),
                                    kit::text(QStringLiteral("点击文件以打开"), {.size = 14, .color = muted}), nullptr},
                                   8);
            for (QWidget* child : content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                content_->layout()->setAlignment(child, Qt::AlignHCenter);
            }
        }
        content_->setObjectName(content_->objectName().isEmpty() ? QStringLiteral("previewContent")
                                                                 : content_->objectName());
        layout_->addWidget(content_, 1);
        shownKey_ = key;
    }
}

}  // namespace qd::tessary
