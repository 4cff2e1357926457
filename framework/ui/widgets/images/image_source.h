#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::framework {

// How a picture is fitted into its box.
enum class BoxFit { fill, contain, cover, fitWidth, fitHeight, none, scaleDown };

// The host names of the image service: pictures still addressed to an older service are fetched
// from the current one. Deployment settings.
struct ImageHosts {
    QString current;
    QStringList former;

    // `url` with an older host replaced by the current one.
    QString rewrite(const QString& url) const;
};

// What a CommonImageView is given.
struct ImageViewProps {
    QString img;        // network address
    QString assetPath;  // "assets/..." of the compiled-in resources
    QString file;       // local file path
    std::optional<qreal> imgHeight;
    std::optional<qreal> imgWidth;
    qreal radius = 0;
    BoxFit fit = BoxFit::cover;
    QString placeholder = QStringLiteral("assets/images/image_not_found.png");

    // A network picture cut to a circle of `diameter`, filling it.
    static ImageViewProps circle(const QString& img, qreal diameter) {
        ImageViewProps props;
        props.img = img;
        props.imgWidth = diameter;
        props.imgHeight = diameter;
        props.radius = diameter / 2;
        props.fit = BoxFit::cover;
        return props;
    }
};

// The source a CommonImageView shows, chosen from its properties in a fixed order.
struct ImageSourceChoice {
    enum class Kind {
        networkSvgFramed,  // network SVG in a grey frame clipped to the radius
        networkSvg,
        file,
        network,  // through the image cache, clipped, with loading and error views
        empty,
        assetSvg,
        asset,  // clipped to the radius
    };
    Kind kind = Kind::empty;
    QString location;  // address, file path or asset path
    bool clipped = false;
};

ImageSourceChoice chooseImageSource(const ImageViewProps& props, const ImageHosts& hosts);

// The compiled-in resource path of an asset path ("assets/x.png" → ":/assets/x.png").
QString assetResourcePath(const QString& assetPath);

}  // namespace qd::framework
