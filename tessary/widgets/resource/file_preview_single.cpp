#include "tessary/widgets/resource/file_preview_single.h"

#include "framework/core/uncaught_error.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/retire_widget.h"
#include "tessary/widgets/chat_view_services.h"
#include "tessary/widgets/resource/file_preview_panel.h"
#include "tessary/widgets/resource/file_preview_views.h"

#include <QBoxLayout>
#include <QLabel>

namespace qd::tessary {

FilePreviewSingle::FilePreviewSingle(const WorkspaceFile& file, FilePreviewPanelState::Options options,
                                     QWidget* parent)
    : QWidget(parent) {
    options.maxTabs = 1;
    options.singlePage = true;
    options.onCloseAll = {};
    options.onAllTabsClosed = {};
    state_ = new FilePreviewPanelState(std::move(options), this);
    setObjectName(QStringLiteral("filePreviewSingle"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kit::scheme().surface);
    setPalette(palette);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    connect(state_, &FilePreviewPanelState::changed, this, &FilePreviewSingle::rebuild);
    state_->openFile(file);
    rebuild();
}

FilePreviewSingle* FilePreviewSingle::show(QWidget* context, const WorkspaceFile& file) {
    auto* page = new FilePreviewSingle(file);
    framework::ModalOverlayOptions options;
    options.barrierColor = QColor(0, 0, 0, 0);
    options.placement = [](const QRect& area, QWidget*) { return area; };
    auto* overlay = new framework::ModalOverlay(context, page, false, options);
    overlay->show();
    return page;
}

QWidget* FilePreviewSingle::buildAppBar(const OpenFileTab& tab) {
    const auto& colors = kit::scheme();
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, colors.surfaceContainer);
    bar->setPalette(palette);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 6, 8, 6);
    row->setSpacing(8);
    QWidget* back = kit::iconButton(QStringLiteral("arrow_back_rounded"), colors.onSurface, QStringLiteral("返回"), 22, [this] {
        emit backRequested();
        if (framework::ModalOverlay* overlay = framework::ModalOverlay::of(this)) {
            overlay->dismiss();
        }
    });
    back->setObjectName(QStringLiteral("back"));
    row->addWidget(back);
    framework::BoxDecoration badge;
    badge.fill = kit::withAlpha(colors.primary, 0.1);
    badge.radii = framework::CornerRadii::all(8);
    row->addWidget(kit::box(kit::icon(file_preview::iconFor(tab.name(), false), colors.primary, 18), badge,
                            framework::EdgeInsets::all(6)));
    QLayout* titles = file_preview::titleBlock(tab, 15, QStringLiteral(" · "));
    row->addLayout(titles, 1);
    const QString path = tab.file.path;
    FilePreviewPanelState* state = state_;
    file_preview::addModeActions(row, state_, tab, this, QStringLiteral("刷新"));
    if (tab.hasEdited) {
        row->addWidget(kit::iconButton(QStringLiteral("save"), colors.primary, QStringLiteral("保存"), 18, [state, path] {
            framework::detachTask(state->saveContent(path), QStringLiteral("saving a previewed file"));
        }));
    }
    if (tab.content) {
        row->addWidget(kit::iconButton(QStringLiteral("content_copy"), colors.onSurfaceVariant, QStringLiteral("复制"), 18,
                                       [state, path] { state->copyContent(path); }));
    }
    return bar;
}

void FilePreviewSingle::rebuild() {
    if (state_->openTabs().isEmpty()) {
        return;
    }
    const OpenFileTab& tab = state_->openTabs().front();
    if (appBar_) {
        retireWidget(appBar_);
    }
    appBar_ = buildAppBar(tab);
    layout_->insertWidget(0, appBar_);
    const QString key = file_preview::contentKeyOf(tab) + QString::number(kit::themeStamp());
    if (key != shownKey_ || content_ == nullptr) {
        if (content_) {
            retireWidget(content_);
        }
        content_ = file_preview::contentView(*state_, tab, file_preview::Flavour::singlePage);
        layout_->addWidget(content_, 1);
        shownKey_ = key;
    }
}

void installFilePreview() {
    chatViewServices().showFilePreview = [](QWidget* context, const WorkspaceFile& file) {
        FilePreviewSingle::show(context, file);
    };
}

}  // namespace qd::tessary
