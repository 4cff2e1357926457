#include "widgets/markdown/md_image.h"

#include "framework/config/endpoints.h"
#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/images/common_image_view.h"
#include "framework/ui/widgets/images/image_loader.h"
#include "widgets/markdown/md_objects.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

#include <limits>

namespace qd::widgets {

namespace {

QStringList& trustedOverride() {
    static QStringList hosts;
    return hosts;
}

framework::ImageLoader*& loaderOverride() {
    static framework::ImageLoader* loader = nullptr;
    return loader;
}

// Inline pictures are decoded here; the same cap as network pictures applies.
constexpr qint64 kMaxDataBytes = 32LL * 1024 * 1024;

constexpr qreal kBlockedHeight = 56;

}  // namespace

QStringList MarkdownImagePolicy::defaultHosts() {
    QStringList hosts;
    for (const QString& base : {framework::Endpoints::baseUrl, framework::Endpoints::uploadUrl}) {
        const QString host = QUrl(base).host();
        if (!host.isEmpty()) {
            hosts << host;
        }
    }
    const framework::ImageHosts& images = framework::CommonImageView::imageHosts();
    if (!images.current.isEmpty()) {
        hosts << images.current;
    }
    hosts << images.former;
    return hosts;
}

void MarkdownImagePolicy::setTrustedHosts(const QStringList& hosts) {
    trustedOverride() = hosts;
}

bool MarkdownImagePolicy::loadsAtOnce(const QUrl& url) {
    if (url.scheme() == QLatin1String("data")) {
        return true;
    }
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        return false;
    }
    const QStringList hosts = trustedOverride().isEmpty() ? defaultHosts() : trustedOverride();
    return hosts.contains(url.host(), Qt::CaseInsensitive);
}

void MarkdownImagePolicy::setLoader(framework::ImageLoader* loader) {
    loaderOverride() = loader;
}

framework::ImageLoader& MarkdownImagePolicy::loader() {
    return loaderOverride() != nullptr ? *loaderOverride() : framework::ImageLoader::shared();
}

ImageObject::ImageObject(QString url, std::optional<qreal> width, std::optional<qreal> height)
    : url_(std::move(url)), width_(width), height_(height) {
    const QUrl u(url_);
    if (!MarkdownImagePolicy::loadsAtOnce(u)) {
        state_ = State::Blocked;
        return;
    }
    load();
}

ImageObject::~ImageObject() = default;

QString ImageObject::blockedLabel() const {
    const QUrl u(url_);
    const QString host = u.host().isEmpty() ? u.scheme() : u.host();
    return QStringLiteral("点击加载图片（%1）").arg(host);
}

void ImageObject::load() {
    state_ = State::Loading;
    progress_ = 0;
    const QUrl u(url_);
    if (u.scheme() == QLatin1String("data")) {
        loadData();
        return;
    }
    QPointer<QObject> alive(&lifetime_);
    MarkdownImagePolicy::loader().load(
        u, &lifetime_,
        [this](const framework::LoadedImage& result) {
            if (result.ok() && !result.image.isNull()) {
                image_ = result.image;
                state_ = State::Ready;
            } else {
                state_ = State::Failed;
            }
            notify(true);
        },
        [this](qint64 received, qint64 total) {
            progress_ = total > 0 ? qreal(received) / qreal(total) : 1.0;
            notify(false);
        });
}

void ImageObject::loadData() {
    // data:[<type>][;base64],<payload>
    const qsizetype comma = url_.indexOf(QLatin1Char(','));
    const QString head = url_.left(comma);
    QByteArray payload = comma < 0 ? QByteArray() : url_.mid(comma + 1).toLatin1();
    if (comma < 0 || payload.size() > kMaxDataBytes * 4 / 3 + 4) {
        state_ = State::Failed;
        return;
    }
    payload = head.endsWith(QLatin1String(";base64")) ? QByteArray::fromBase64(payload)
                                                      : QByteArray::fromPercentEncoding(payload);
    if (image_.loadFromData(payload)) {
        state_ = State::Ready;
    } else {
        state_ = State::Failed;
    }
}

QSizeF ImageObject::size(qreal availableWidth) {
    const qreal maxW = availableWidth > 0 ? availableWidth : std::numeric_limits<qreal>::infinity();
    if (state_ == State::Blocked) {
        const QFontMetricsF fm{QFont()};
        return {std::min(maxW, kBlockedHeight + 10 + fm.horizontalAdvance(blockedLabel()) + 12),
                kBlockedHeight};
    }
    if (state_ == State::Ready) {
        const QSizeF natural = image_.deviceIndependentSize();
        qreal w = width_.value_or(-1);
        qreal h = height_.value_or(-1);
        if (w < 0 && h < 0) {
            w = natural.width();
            h = natural.height();
        } else if (w < 0) {
            w = natural.height() > 0 ? natural.width() * h / natural.height() : h;
        } else if (h < 0) {
            h = natural.width() > 0 ? natural.height() * w / natural.width() : w;
        }
        if (w > maxW) {
            h = h * maxW / w;
            w = maxW;
        }
        return {w, h};
    }
    // A placeholder fills the box the alt text fixes, else the square its bounds allow.
    const qreal boxW = width_ ? std::min(*width_, maxW) : maxW;
    const qreal boxH = height_ ? *height_ : std::numeric_limits<qreal>::infinity();
    if (width_ && height_) {
        return {boxW, boxH};
    }
    return placeholderSize(boxW, boxH);
}

void ImageObject::paint(QPainter& painter, const QRectF& rect) {
    switch (state_) {
        case State::Ready:
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect, image_);
            painter.restore();
            return;
        case State::Loading:
            paintPlaceholder(painter, rect, true, progress_);
            return;
        case State::Failed:
            paintPlaceholder(painter, rect, false, 0);
            return;
        case State::Blocked: {
            paintPlaceholder(painter, QRectF(rect.topLeft(), QSizeF(kBlockedHeight, kBlockedHeight)), true,
                             0);
            painter.save();
            painter.setFont(QFont());
            painter.setPen(framework::currentTheme().colorScheme.onSurfaceVariant);
            painter.drawText(rect.adjusted(kBlockedHeight + 10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             blockedLabel());
            painter.restore();
            return;
        }
    }
}

bool ImageObject::press(QPointF) {
    if (state_ != State::Blocked) {
        return false;
    }
    load();
    notify(true);
    return true;
}

}  // namespace qd::widgets
