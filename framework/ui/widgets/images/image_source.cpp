#include "framework/ui/widgets/images/image_source.h"

#include <QUrl>

namespace qd::framework {

QString ImageHosts::rewrite(const QString& url) const {
    if (current.isEmpty()) {
        return url;
    }
    for (const QString& old : former) {
        if (!old.isEmpty() && url.contains(old)) {
            QString copy = url;
            return copy.replace(old, current);
        }
    }
    return url;
}

ImageSourceChoice chooseImageSource(const ImageViewProps& props, const ImageHosts& hosts) {
    using Kind = ImageSourceChoice::Kind;
    const QString img = hosts.rewrite(props.img);
    if (!img.isEmpty() && img.endsWith(QStringLiteral(".svg"))) {
        if (props.radius > 0 && img.startsWith(QStringLiteral("http"))) {
            return {Kind::networkSvgFramed, img, true};
        }
        return {Kind::networkSvg, img, false};
    }
    if (!props.file.isEmpty()) {
        return {Kind::file, props.file, false};
    }
    if (!img.isEmpty()) {
        return {Kind::network, img, true};
    }
    if (props.assetPath.isEmpty()) {
        return {Kind::empty, {}, false};
    }
    if (props.assetPath.endsWith(QStringLiteral(".svg"))) {
        return {Kind::assetSvg, props.assetPath, false};
    }
    return {Kind::asset, props.assetPath, true};
}

QString assetResourcePath(const QString& assetPath) {
    if (assetPath.startsWith(QStringLiteral(":/"))) {
        return assetPath;
    }
    return QStringLiteral(":/") + assetPath;
}

}  // namespace qd::framework
