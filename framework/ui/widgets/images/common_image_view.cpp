#include "framework/ui/widgets/images/common_image_view.h"

#include "framework/config/deployment_settings.h"
#include "framework/ui/widgets/box/box_painter.h"
#include "framework/ui/widgets/palette_colors.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QVariantAnimation>

#include <cmath>

namespace qd::framework {

namespace {

ImageHosts& hostsStore() {
    static ImageHosts hosts = [] {
        const DeploymentSettings settings = DeploymentSettings::load();
        return ImageHosts{settings.imageHost, settings.formerImageHostList()};
    }();
    return hosts;
}

QPointer<ImageLoader>& loaderOverride() {
    static QPointer<ImageLoader> loader;
    return loader;
}

ImageLoader& loader() { return loaderOverride() ? *loaderOverride() : ImageLoader::shared(); }

constexpr qreal kProgressSize = 30;

}  // namespace

QRectF fittedRect(const QSizeF& picture, const QRectF& box, BoxFit fit) {
    if (picture.isEmpty() || box.isEmpty()) {
        return box;
    }
    QSizeF size = picture;
    switch (fit) {
    case BoxFit::fill:
        size = box.size();
        break;
    case BoxFit::contain:
        size = picture.scaled(box.size(), Qt::KeepAspectRatio);
        break;
    case BoxFit::cover:
        size = picture.scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case BoxFit::fitWidth:
        size = QSizeF(box.width(), picture.height() * box.width() / picture.width());
        break;
    case BoxFit::fitHeight:
        size = QSizeF(picture.width() * box.height() / picture.height(), box.height());
        break;
    case BoxFit::none:
        break;
    case BoxFit::scaleDown:
        if (picture.width() > box.width() || picture.height() > box.height()) {
            size = picture.scaled(box.size(), Qt::KeepAspectRatio);
        }
        break;
    }
    return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void CommonImageView::setImageHosts(const ImageHosts& hosts) { hostsStore() = hosts; }

const ImageHosts& CommonImageView::imageHosts() { return hostsStore(); }

void CommonImageView::setLoader(ImageLoader* loader) { loaderOverride() = loader; }

CommonImageView::CommonImageView(ImageViewProps props, QWidget* parent)
    : QWidget(parent),
      props_(std::move(props)),
      source_(chooseImageSource(props_, imageHosts())),
      progress_(new QVariantAnimation(this)) {
    progress_->setStartValue(0.0);
    progress_->setEndValue(1.0);
    progress_->setDuration(1200);
    progress_->setLoopCount(-1);
    connect(progress_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    if (props_.imgWidth && props_.imgHeight) {
        setFixedSize(int(std::lround(*props_.imgWidth)), int(std::lround(*props_.imgHeight)));
    }
    setAttribute(Qt::WA_TranslucentBackground);
    start();
}

QSize CommonImageView::sizeHint() const {
    const QSizeF box = boxSize();
    return box.isEmpty() ? QSize(0, 0) : box.toSize();
}

QSizeF CommonImageView::boxSize() const {
    QSizeF natural = !image_.isNull() ? QSizeF(image_.deviceIndependentSize())
                     : svg_ != nullptr ? QSizeF(svg_->defaultSize())
                                       : QSizeF(kProgressSize, kProgressSize);
    if (source_.kind == ImageSourceChoice::Kind::empty) {
        natural = QSizeF(0, 0);
    }
    return {props_.imgWidth.value_or(natural.width()), props_.imgHeight.value_or(natural.height())};
}

void CommonImageView::setState(State state) {
    if (state_ != state) {
        state_ = state;
        if (state == State::loading && isVisible()) {
            progress_->start();
        } else if (state != State::loading) {
            progress_->stop();
        }
        emit stateChanged(state);
    }
    updateGeometry();
    update();
}

void CommonImageView::takeRaster(const QImage& image) {
    image_ = image;
    setState(image_.isNull() ? State::failed : State::ready);
}

void CommonImageView::takeSvg(const QByteArray& bytes) {
    delete svg_;
    svg_ = new QSvgRenderer(bytes, this);
    if (!svg_->isValid()) {
        delete svg_;
        svg_ = nullptr;
        setState(State::failed);
        return;
    }
    setState(State::ready);
}

void CommonImageView::showPlaceholder() {
    // The placeholder asset at the same size and fit; the view reports the failure.
    QImageReader reader(assetResourcePath(props_.placeholder));
    image_ = reader.read();
    setState(State::failed);
}

void CommonImageView::start() {
    using Kind = ImageSourceChoice::Kind;
    switch (source_.kind) {
    case Kind::empty:
        setState(State::empty);
        return;
    case Kind::file: {
        QImageReader reader(source_.location);
        reader.setAutoTransform(true);
        takeRaster(reader.read());
        return;
    }
    case Kind::asset:
        takeRaster(QImageReader(assetResourcePath(source_.location)).read());
        return;
    case Kind::assetSvg: {
        QFile file(assetResourcePath(source_.location));
        if (!file.open(QIODevice::ReadOnly)) {
            setState(State::failed);
            return;
        }
        takeSvg(file.readAll());
        return;
    }
    case Kind::network:
    case Kind::networkSvg:
    case Kind::networkSvgFramed:
        break;
    }
    setState(State::loading);
    const bool svg = source_.kind != Kind::network;
    loader().load(QUrl(source_.location), this, [this, svg](const LoadedImage& loaded) {
        if (!loaded.ok()) {
            if (svg) {
                setState(State::failed);
            } else {
                showPlaceholder();
            }
            return;
        }
        if (loaded.isSvg) {
            takeSvg(loaded.bytes);
        } else {
            takeRaster(loaded.image);
        }
    });
}

void CommonImageView::showEvent(QShowEvent*) {
    if (state_ == State::loading) {
        progress_->start();
    }
}

void CommonImageView::hideEvent(QHideEvent*) { progress_->stop(); }

void CommonImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    const CornerRadii radii = CornerRadii::all(props_.radius);
    if (source_.kind == ImageSourceChoice::Kind::networkSvgFramed) {
        painter.fillPath(roundedPath(box, radii), Palette::grey100());
    }
    if (state_ == State::loading) {
        // A small linear progress bar in the middle: grey track, a lighter moving bar.
        const QRectF track(box.center().x() - kProgressSize / 2, box.center().y() - 2, kProgressSize, 4);
        painter.fillRect(track, Palette::grey100());
        const qreal t = progress_->currentValue().toDouble();
        const qreal barWidth = kProgressSize * 0.4;
        const qreal x = track.left() - barWidth + (kProgressSize + barWidth) * t;
        painter.fillRect(QRectF(x, track.top(), barWidth, track.height()).intersected(track), Palette::grey200());
    } else {
        painter.save();
        if (source_.clipped && props_.radius > 0) {
            painter.setClipPath(roundedPath(box, radii));
        } else {
            painter.setClipRect(box);
        }
        if (svg_ != nullptr) {
            svg_->render(&painter, fittedRect(QSizeF(svg_->defaultSize()), box, props_.fit));
        } else if (!image_.isNull()) {
            painter.drawImage(fittedRect(image_.deviceIndependentSize(), box, props_.fit), image_);
        }
        painter.restore();
    }
    if (source_.kind == ImageSourceChoice::Kind::networkSvgFramed) {
        painter.setPen(QPen(Palette::grey50(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedPath(box.adjusted(0.5, 0.5, -0.5, -0.5), radii));
    }
}

}  // namespace qd::framework
