#include "framework/ui/widgets/images/common_image_view.h"
#include "framework/ui/widgets/images/image_loader.h"
#include "framework/ui/widgets/images/image_source.h"
#include "testing/event_wait.h"
#include "testing/loopback_http_server.h"

#include "widget_test_support.h"

#include <QBuffer>
#include <QPainter>

namespace qd::framework {
namespace {

using Kind = ImageSourceChoice::Kind;
using testing::near;
using testing::pixel;
using testing::render;

const ImageHosts kHosts{QStringLiteral("img.new.test"),
                        {QStringLiteral("img.old-a.test"), QStringLiteral("img.old-b.test")}};

TEST(ImageSource, ChoosesInTheFixedOrder) {
    struct Case {
        const char* name;
        ImageViewProps props;
        Kind kind;
        QString location;
        bool clipped;
    };
    const auto props = [](QString img, QString asset, QString file, qreal radius) {
        ImageViewProps p;
        p.img = std::move(img);
        p.assetPath = std::move(asset);
        p.file = std::move(file);
        p.radius = radius;
        return p;
    };
    const Case cases[] = {
        {"network svg with radius is framed", props("https://img.new.test/a.svg", {}, {}, 24), Kind::networkSvgFramed,
         "https://img.new.test/a.svg", true},
        {"relative svg is plain", props("icons/a.svg", {}, {}, 24), Kind::networkSvg, "icons/a.svg", false},
        {"upper-case SVG is no svg", props("https://img.new.test/a.SVG", {}, {}, 0), Kind::network,
         "https://img.new.test/a.SVG", true},
        {"file wins over a raster address", props("https://img.new.test/a.png", {}, "/tmp/x.png", 0), Kind::file,
         "/tmp/x.png", false},
        {"network raster", props("https://img.new.test/a.png", {}, {}, 8), Kind::network, "https://img.new.test/a.png",
         true},
        {"old host rewritten", props("https://img.old-b.test/p/a.png", {}, {}, 0), Kind::network,
         "https://img.new.test/p/a.png", true},
        {"asset raster is clipped", props({}, "assets/images/smileyface.png", {}, 24), Kind::asset,
         "assets/images/smileyface.png", true},
        {"asset svg", props({}, "assets/images/a.svg", {}, 24), Kind::assetSvg, "assets/images/a.svg", false},
        {"nothing at all", props({}, {}, {}, 24), Kind::empty, {}, false},
    };
    for (const Case& c : cases) {
        const ImageSourceChoice choice = chooseImageSource(c.props, kHosts);
        EXPECT_EQ(choice.kind, c.kind) << c.name;
        EXPECT_EQ(choice.location, c.location) << c.name;
        EXPECT_EQ(choice.clipped, c.clipped) << c.name;
    }
}

TEST(ImageSource, FittedRects) {
    const QRectF box(0, 0, 100, 50);
    EXPECT_EQ(fittedRect({200, 200}, box, BoxFit::cover), QRectF(0, -25, 100, 100));
    EXPECT_EQ(fittedRect({200, 200}, box, BoxFit::contain), QRectF(25, 0, 50, 50));
    EXPECT_EQ(fittedRect({200, 200}, box, BoxFit::fill), box);
    EXPECT_EQ(fittedRect({20, 10}, box, BoxFit::scaleDown), QRectF(40, 20, 20, 10));
}

QByteArray pngOf(QColor color, QSize size = {16, 16}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ImageViews : public testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        server.setHandler([this](const test::HttpRequest& request, test::HttpResponder& responder) {
            ++hits[request.path];
            if (request.path == QLatin1String("/red.png")) {
                responder.respond(200, {{"Content-Type", "image/png"}}, pngOf(Qt::red));
            } else if (request.path == QLatin1String("/logo.svg")) {
                responder.respond(200, {{"Content-Type", "image/svg+xml"}},
                                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                  R"(<rect width="10" height="10" fill="#00ff00"/></svg>)");
            } else if (request.path == QLatin1String("/slow.png")) {
                held = responder;  // never answered during the test
            } else {
                responder.respond(404, {}, "missing");
            }
        });
        CommonImageView::setLoader(&loader);
    }
    void TearDown() override { CommonImageView::setLoader(nullptr); }

    ImageViewProps props(const QString& path, qreal radius = 0) const {
        ImageViewProps p;
        p.img = server.baseUrl() + path;
        p.imgWidth = 40;
        p.imgHeight = 40;
        p.radius = radius;
        return p;
    }
    static bool settled(const CommonImageView& view) {
        return view.state() != CommonImageView::State::loading;
    }

    test::LoopbackHttpServer server;
    ImageLoader loader;  // memory cache only
    QHash<QString, int> hits;
    test::HttpResponder held;
};

TEST_F(ImageViews, OneRequestServesEveryViewOfAnAddress) {
    CommonImageView a(props("/red.png"));
    CommonImageView b(props("/red.png"));
    EXPECT_EQ(a.state(), CommonImageView::State::loading);
    ASSERT_TRUE(test::waitUntil([&] { return settled(a) && settled(b); }, 5000));
    EXPECT_EQ(a.state(), CommonImageView::State::ready);
    EXPECT_EQ(b.state(), CommonImageView::State::ready);
    CommonImageView later(props("/red.png"));
    ASSERT_TRUE(test::waitUntil([&] { return settled(later); }, 5000));
    EXPECT_EQ(hits.value("/red.png"), 1);
    EXPECT_EQ(loader.requestCount(), 1);
    const QImage image = render(&later);
    EXPECT_TRUE(near(pixel(image, {20, 20}), Qt::red));
}

TEST_F(ImageViews, RadiusClipsTheCorners) {
    CommonImageView view(props("/red.png", 20));
    ASSERT_TRUE(test::waitUntil([&] { return settled(view); }, 5000));
    const QImage image = render(&view);
    EXPECT_TRUE(near(pixel(image, {20, 20}), Qt::red));
    EXPECT_FALSE(near(pixel(image, {1, 1}), Qt::red));
}

TEST_F(ImageViews, FailureShowsThePlaceholder) {
    CommonImageView view(props("/nothing.png"));
    ASSERT_TRUE(test::waitUntil([&] { return settled(view); }, 5000));
    EXPECT_EQ(view.state(), CommonImageView::State::failed);
    const QImage image = render(&view);
    // The placeholder picture: a light grey ground.
    EXPECT_TRUE(near(pixel(image, {3, 20}), QColor(0xF5, 0xF5, 0xF5), 10)) << pixel(image, {3, 20}).name().toStdString();
}

TEST_F(ImageViews, WhileLoadingAProgressBarShows) {
    CommonImageView view(props("/slow.png"));
    const QImage image = render(&view);
    EXPECT_EQ(view.state(), CommonImageView::State::loading);
    // A 30-wide bar across the middle; above it the view is empty.
    EXPECT_TRUE(near(pixel(image, {6, 20}), QColor::fromRgba(0xFFF5F5F5), 3));
    EXPECT_FALSE(near(pixel(image, {20, 5}), QColor::fromRgba(0xFFF5F5F5), 3));
    EXPECT_FALSE(near(pixel(image, {2, 20}), QColor::fromRgba(0xFFF5F5F5), 3));
}

TEST_F(ImageViews, NetworkSvgInAFrame) {
    CommonImageView view(props("/logo.svg", 8));
    ASSERT_TRUE(test::waitUntil([&] { return settled(view); }, 5000));
    EXPECT_EQ(view.source().kind, Kind::networkSvgFramed);
    EXPECT_EQ(view.state(), CommonImageView::State::ready);
    const QImage image = render(&view);
    EXPECT_TRUE(near(pixel(image, {20, 20}), QColor(0, 255, 0)));
}

TEST_F(ImageViews, AssetsAndEmpty) {
    ImageViewProps asset;
    asset.assetPath = QStringLiteral("assets/images/image_not_found.png");
    asset.imgWidth = 32;
    asset.imgHeight = 32;
    CommonImageView view(asset);
    EXPECT_EQ(view.state(), CommonImageView::State::ready);
    CommonImageView nothing(ImageViewProps{});
    EXPECT_EQ(nothing.state(), CommonImageView::State::empty);
    EXPECT_EQ(nothing.sizeHint(), QSize(0, 0));
}

TEST_F(ImageViews, OversizedBodiesFail) {
    loader.setMaximumBytes(10);
    CommonImageView view(props("/red.png"));
    ASSERT_TRUE(test::waitUntil([&] { return settled(view); }, 5000));
    EXPECT_EQ(view.state(), CommonImageView::State::failed);
}

}  // namespace
}  // namespace qd::framework
