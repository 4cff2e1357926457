#include "tessary/widgets/parts/file_part_widget.h"

#include "framework/core/application.h"
#include "framework/ui/theme/color_scheme.h"
#include "framework/ui/widgets/buttons/progress_circle.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/images/image_loader.h"
#include "tessary/core/logging.h"
#include "tessary/core/task/models/workspace_file.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/chat_view_services.h"
#include "tessary/widgets/parts/read_only_file_page.h"
#include "widgets/markdown/md_image.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace qd::tessary {

namespace {

constexpr int kImageHeight = 220;
const QString kCannotOpen = QStringLiteral("文件不存在，无法打开。");

QColor errorContainer() {
    const auto& colors = kit::scheme();
    return colors.errorContainer.isValid() ? colors.errorContainer : colors.error;
}

}  // namespace

AttachmentMetadataView::AttachmentMetadataView(const Lines& lines, QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(kit::icon(lines.icon, lines.iconColor, 16), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    const auto add = [&](QVBoxLayout* into, const QString& text, const kit::TextOptions& options) {
        QLabel* label = kit::text(text, options);
        labels_.append(label);
        into->addWidget(label);
    };
    add(texts, lines.title, {.size = 13, .color = lines.textColor, .weight = 500});
    add(texts, lines.typeLabel, {.size = 11, .color = kit::withAlpha(lines.textColor, 0.78)});
    for (const auto* line : {&lines.statusLabel, &lines.compressionLabel, &lines.sizeLabel}) {
        if (*line) {
            add(texts, **line, {.size = 11, .color = kit::withAlpha(lines.textColor, 0.72)});
        }
    }
    top->addLayout(texts, 1);
    outer->addLayout(top);
    if (lines.description && !lines.description->isEmpty()) {
        add(outer, *lines.description, {.size = 12, .color = kit::withAlpha(lines.textColor, 0.72)});
    }
    if (lines.pathText && !lines.pathText->isEmpty()) {
        add(outer, *lines.pathText,
            {.size = 11, .color = kit::withAlpha(lines.textColor, 0.72), .selectable = true, .mono = true});
    }
}

QStringList AttachmentMetadataView::shownTexts() const {
    QStringList texts;
    for (const QLabel* label : labels_) {
        texts.append(label->text());
    }
    return texts;
}

AttachmentCardShell::AttachmentCardShell(QWidget* leading, AttachmentMetadataView* metadataView,
                                         std::optional<QColor> color, std::function<void()> onTap, bool clip,
                                         QWidget* parent)
    : QWidget(parent), color_(color.value_or(kit::scheme().surfaceContainerLow)), onTap_(std::move(onTap)) {
    Q_UNUSED(clip);  // Children are laid inside the rounded frame; the picture rounds its own top corners.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    if (leading) {
        layout->addWidget(leading);
    }
    auto* padded = new QWidget;
    auto* inner = new QVBoxLayout(padded);
    inner->setContentsMargins(12, 12, 12, 12);
    inner->addWidget(metadataView);
    layout->addWidget(padded);
    if (onTap_) {
        setCursor(Qt::PointingHandCursor);
    }
}

void AttachmentCardShell::tap() {
    if (onTap_) {
        onTap_();
    }
}

void AttachmentCardShell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kit::withAlpha(kit::scheme().outlineVariant, 0.6), 1));
    painter.setBrush(color_);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 4.5, -0.5, -4.5), 8, 8);
}

void AttachmentCardShell::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
    }
}

AttachmentImage::AttachmentImage(const QString& source, bool remote, std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), source_(source), remote_(remote), onOpen_(std::move(onOpen)) {
    setFixedHeight(kImageHeight);
    setMinimumWidth(160);
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    auto* spinner = new framework::ProgressCircle(28, this);
    spinner_ = spinner;
    broken_ = kit::icon(QStringLiteral("broken_image"), kit::scheme().error, 40, this);
    blocked_ = kit::text(QString(), {.size = 12, .color = kit::scheme().onSurfaceVariant});
    blocked_->setParent(this);
    blocked_->setAlignment(Qt::AlignCenter);
    layout->addWidget(spinner_, 0, Qt::AlignCenter);
    layout->addWidget(broken_, 0, Qt::AlignCenter);
    layout->addWidget(blocked_, 0, Qt::AlignCenter);
    const QUrl url(source_);
    if (remote_ && !widgets::MarkdownImagePolicy::loadsAtOnce(url)) {
        // Model or server text names this address: contacting an unlisted host waits for a click.
        blocked_->setText(QStringLiteral("点击加载图片（%1）").arg(url.host()));
        setCursor(Qt::PointingHandCursor);
        setState(State::Blocked);
        return;
    }
    load();
}

void AttachmentImage::load() {
    setState(State::Loading);
    if (remote_) {
        widgets::MarkdownImagePolicy::loader().load(QUrl(source_), this, [this](const framework::LoadedImage& loaded) {
            image_ = loaded.ok() ? loaded.image : QImage();
            setState(image_.isNull() ? State::Failed : State::Ready);
        });
        return;
    }
    QImageReader reader(source_);
    reader.setAutoTransform(true);
    image_ = reader.read();
    setState(image_.isNull() ? State::Failed : State::Ready);
}

void AttachmentImage::setState(State state) {
    state_ = state;
    spinner_->setVisible(state == State::Loading);
    broken_->setVisible(state == State::Failed);
    blocked_->setVisible(state == State::Blocked);
    setCursor(state == State::Ready || state == State::Blocked ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void AttachmentImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    const QRectF area = QRectF(rect()).adjusted(0, 4, 0, 0);
    clip.addRoundedRect(area.adjusted(0, 0, 0, 8), 8, 8);
    painter.setClipPath(clip);
    const auto& colors = kit::scheme();
    switch (state_) {
        case State::Ready: {
            // Cropped to cover the whole box.
            const QSizeF scaled = QSizeF(image_.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
            const QRectF target(area.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
            painter.drawImage(target, image_);
            break;
        }
        case State::Failed: painter.fillRect(area, kit::withAlpha(errorContainer(), 1.0)); break;
        case State::Loading:
        case State::Blocked:
            painter.fillRect(area, colors.surfaceContainerHighest.isValid() ? colors.surfaceContainerHighest
                                                                             : colors.surface);
            break;
    }
}

void AttachmentImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (state_ == State::Blocked) {
        load();
    } else if (state_ == State::Ready && onOpen_) {
        onOpen_();
    }
}

FilePartWidget::FilePartWidget(FilePart part, QWidget* parent)
    : QWidget(parent),
      part_(std::move(part)),
      model_(AttachmentViewModel::fromFilePart(part_, chatViewServices().localAccess)),
      card_(cardFor(model_)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto& colors = kit::scheme();
    const QString resolved = model_.resolvedPath.value_or(QString());
    switch (card_) {
        case Card::remoteImage:
            image_ = new AttachmentImage(resolved, true, [this, resolved] { showImageViewer(resolved, true); });
            shell_ = new AttachmentCardShell(image_, metadataView(false), std::nullopt, {}, true);
            break;
        case Card::remoteFile:
            shell_ = new AttachmentCardShell(nullptr, metadataView(false), std::nullopt, [this] { openRemote(); }, false);
            break;
        case Card::missing:
            shell_ = new AttachmentCardShell(nullptr, metadataView(true), kit::withAlpha(errorContainer(), 0.35), {},
                                             false);
            break;
        case Card::localImage: {
            const QString target = model_.openPath.value_or(resolved);
            image_ = new AttachmentImage(resolved, false, [this, target] { showImageViewer(target); });
            shell_ = new AttachmentCardShell(image_, metadataView(false), std::nullopt, {}, true);
            break;
        }
        case Card::file:
            shell_ = new AttachmentCardShell(nullptr, metadataView(false), std::nullopt, [this] { openFile(); }, false);
            break;
    }
    Q_UNUSED(colors);
    layout->addWidget(shell_);
}

FilePartWidget::Card FilePartWidget::cardFor(const AttachmentViewModel& model) {
    if (model.isRemote) {
        return model.isImage ? Card::remoteImage : Card::remoteFile;
    }
    if (!model.existsLocally) {
        return Card::missing;
    }
    return model.isImage ? Card::localImage : Card::file;
}

AttachmentMetadataView* FilePartWidget::metadataView(bool missing) const {
    const auto& colors = kit::scheme();
    AttachmentMetadataView::Lines lines;
    lines.title = model_.title;
    lines.typeLabel = model_.mimeLabel;
    lines.sizeLabel = model_.sizeLabel;
    lines.statusLabel = model_.statusLabel;
    lines.compressionLabel = model_.compressionLabel;
    lines.icon = missing ? QStringLiteral("error_outline") : model_.icon;
    lines.iconColor = missing ? colors.error : colors.primary;
    lines.textColor = colors.onSurface;
    if (missing) {
        lines.description = model_.outsideRoots ? QStringLiteral("附件不在工作区或附件目录内，无法打开。")
                                                : model_.missingDescription.value_or(
                                                      QStringLiteral("附件已丢失、过期或尚未落盘，无法打开。"));
        lines.pathText = model_.resolvedPath ? model_.resolvedPath : model_.openPath;
    }
    return new AttachmentMetadataView(lines);
}

void FilePartWidget::openFile() {
    const QString path = model_.openPath.value_or(model_.resolvedPath.value_or(QString()));
    if (path.isEmpty()) {
        framework::Application::toast(kCannotOpen);
        return;
    }
    // Only a file inside the permitted folders opens, whatever the record names.
    const auto canonical = permittedLocalFile(path, chatViewServices().localAccess);
    if (!canonical) {
        framework::Application::toast(model_.missingDescription.value_or(kCannotOpen));
        return;
    }
    try {
        WorkspaceFile file;
        file.id = part_.id;
        file.name = model_.title.isEmpty() ? QFileInfo(path).fileName() : model_.title;
        file.path = *canonical;
        file.type = WorkspaceFile::inferTypeFromExtension(AttachmentViewModel::pathExtension(path).mid(1));
        file.mimeType = model_.mimeType;
        file.size = part_.size;
        file.metadata = part_.metadataMap;
        showFilePreview(this, file);
    } catch (const std::exception& error) {
        qCWarning(lcTessary) << "The file preview failed; handing the file to the desktop:" << error.what();
        openLocalFileExternally(*canonical);
    }
}

void FilePartWidget::openRemote() {
    openWebAddress(model_.resolvedPath.value_or(QString()));
}

void FilePartWidget::showImageViewer(const QString& source, bool remote) {
    if (!remote) {
        const auto canonical = permittedLocalFile(source, chatViewServices().localAccess);
        if (!canonical) {
            framework::Application::toast(kCannotOpen);
            return;
        }
        ImageViewerPage::show(this, *canonical, false);
        return;
    }
    ImageViewerPage::show(this, source, true);
}

}  // namespace qd::tessary
