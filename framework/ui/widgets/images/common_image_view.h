#pragma once

#include "framework/ui/widgets/images/image_loader.h"
#include "framework/ui/widgets/images/image_source.h"

#include <QWidget>

class QSvgRenderer;
class QVariantAnimation;

namespace qd::framework {

// One view for every kind of picture: network address, compiled-in asset or local file, raster or
// SVG, at a fixed size with a fit mode and rounded corners. Network pictures come through the
// process's one `ImageLoader`; while one loads a small progress bar shows, and when it fails the
// placeholder asset shows instead.
class CommonImageView : public QWidget {
    Q_OBJECT

public:
    enum class State { empty, loading, ready, failed };

    explicit CommonImageView(ImageViewProps props, QWidget* parent = nullptr);

    // The image hosts every view rewrites with (set once from the deployment settings).
    static void setImageHosts(const ImageHosts& hosts);
    static const ImageHosts& imageHosts();
    // The loader views use; tests give their own. Null: the shared one.
    static void setLoader(ImageLoader* loader);

    const ImageViewProps& props() const { return props_; }
    const ImageSourceChoice& source() const { return source_; }
    State state() const { return state_; }

    QSize sizeHint() const override;

signals:
    void stateChanged(State state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void start();
    void setState(State state);
    void takeRaster(const QImage& image);
    void takeSvg(const QByteArray& bytes);
    void showPlaceholder();
    QSizeF boxSize() const;

    ImageViewProps props_;
    ImageSourceChoice source_;
    State state_ = State::empty;
    QImage image_;
    QSvgRenderer* svg_ = nullptr;
    QVariantAnimation* progress_;
};

// Where a picture of `picture` size lands in `box` under `fit` (may reach outside the box).
QRectF fittedRect(const QSizeF& picture, const QRectF& box, BoxFit fit);

}  // namespace qd::framework
