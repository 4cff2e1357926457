#include "tessary/widgets/parts/read_only_file_page.h"

#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/images/image_loader.h"
#include "tessary/core/task/models/workspace_file.h"
#include "tessary/core/tool/text_file.h"
#include "tessary/widgets/chat_view_kit.h"
#include "widgets/markdown/md_image.h"

#include <QBoxLayout>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWheelEvent>

namespace qd::tessary {

namespace {

// The page covers the whole window.
framework::ModalOverlayOptions fullWindow() {
    framework::ModalOverlayOptions options;
    options.barrierColor = QColor(0, 0, 0, 0);
    options.placement = [](const QRect& area, QWidget*) { return area; };
    return options;
}

QWidget* appBar(QWidget* page, const QString& title, const QColor& background, const QColor& foreground,
                std::function<void()> back) {
    auto* bar = new QWidget(page);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, background);
    bar->setPalette(palette);
    bar->setFixedHeight(48);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 0, 12, 0);
    QWidget* backButton = kit::iconButton(QStringLiteral("arrow_back_rounded"), foreground, QStringLiteral("返回"), 24,
                                          std::move(back), bar);
    backButton->setObjectName(QStringLiteral("back"));
    layout->addWidget(backButton);
    layout->addWidget(kit::text(title, {.size = 16, .color = foreground, .weight = 500, .wrap = false}), 1);
    return bar;
}

void closeOverlayOf(QWidget* page) {
    if (framework::ModalOverlay* overlay = framework::ModalOverlay::of(page)) {
        overlay->dismiss();
    }
}

// A view that zooms with the wheel around the pointer and pans by dragging.
class PanZoomView : public QGraphicsView {
public:
    using QGraphicsView::QGraphicsView;

protected:
    void wheelEvent(QWheelEvent* event) override {
        const qreal factor = event->angleDelta().y() > 0 ? 1.25 : 0.8;
        setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
        scale(factor, factor);
        event->accept();
    }
};

}  // namespace

ReadOnlyFilePage::ReadOnlyFilePage(const WorkspaceFile& file, QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    const auto& colors = kit::scheme();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.surface);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(appBar(this, file.name, colors.surfaceContainer, colors.onSurface, [this] {
        emit backRequested();
        closeOverlayOf(this);
    }));
    body_ = new QPlainTextEdit(this);
    body_->setReadOnly(true);
    body_->setFrameShape(QFrame::NoFrame);
    QFont font = body_->font();
    font.setFamilies({kit::monoFamily()});
    font.setPixelSize(13);
    body_->setFont(font);
    QString error;
    const auto text = text_file::readUtf8(file.path, kMaxBytes, &error);
    body_->setPlainText(text ? *text : QStringLiteral("无法以文本预览此文件。"));
    layout->addWidget(body_, 1);
}

QString ReadOnlyFilePage::shownText() const {
    return body_->toPlainText();
}

ReadOnlyFilePage* ReadOnlyFilePage::show(QWidget* context, const WorkspaceFile& file) {
    auto* page = new ReadOnlyFilePage(file);
    auto* overlay = new framework::ModalOverlay(context, page, false, fullWindow());
    overlay->show();
    return page;
}

ImageViewerPage::ImageViewerPage(const QString& source, bool remote, QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(appBar(this, QString(), Qt::black, Qt::white, [this] {
        emit backRequested();
        closeOverlayOf(this);
    }));
    scene_ = new QGraphicsScene(this);
    view_ = new PanZoomView(scene_, this);
    view_->setBackgroundBrush(Qt::black);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setDragMode(QGraphicsView::ScrollHandDrag);
    view_->setAlignment(Qt::AlignCenter);
    view_->setRenderHint(QPainter::SmoothPixmapTransform);
    layout->addWidget(view_, 1);
    failure_ = kit::icon(QStringLiteral("broken_image"), Qt::white, 64);
    failure_->setParent(this);
    failure_->hide();
    if (remote) {
        widgets::MarkdownImagePolicy::loader().load(QUrl(source), this, [this](const framework::LoadedImage& loaded) {
            if (loaded.ok() && !loaded.image.isNull()) {
                setPicture(loaded.image);
            } else {
                showFailure();
            }
        });
    } else {
        QImageReader reader(source);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        image.isNull() ? showFailure() : setPicture(image);
    }
}

ImageViewerPage* ImageViewerPage::show(QWidget* context, const QString& source, bool remote) {
    auto* page = new ImageViewerPage(source, remote);
    auto* overlay = new framework::ModalOverlay(context, page, false, fullWindow());
    overlay->show();
    return page;
}

bool ImageViewerPage::hasPicture() const {
    return !scene_->items().isEmpty();
}

qreal ImageViewerPage::zoom() const {
    return view_->transform().m11();
}

void ImageViewerPage::zoomBy(qreal factor) {
    view_->setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    view_->scale(factor, factor);
}

void ImageViewerPage::setPicture(const QImage& image) {
    scene_->clear();
    scene_->addPixmap(QPixmap::fromImage(image));
    scene_->setSceneRect(QRectF(QPointF(0, 0), QSizeF(image.size())));
}

void ImageViewerPage::showFailure() {
    failed_ = true;
    view_->hide();
    auto* holder = static_cast<QVBoxLayout*>(layout());
    holder->addWidget(failure_, 1, Qt::AlignCenter);
    failure_->show();
}

}  // namespace qd::tessary
