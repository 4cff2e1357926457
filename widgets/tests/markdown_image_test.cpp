#include "framework/tests/widget_test_support.h"
#include "framework/ui/widgets/images/image_loader.h"
#include "testing/event_wait.h"
#include "testing/loopback_http_server.h"
#include "widgets/markdown/crv_markdown.h"
#include "widgets/markdown/md_image.h"
#include "widgets/markdown/md_widget.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace qd::widgets {
namespace {

QByteArray png(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class MarkdownImages : public framework::testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        server_.setHandler([this](const test::HttpRequest& request, test::HttpResponder& responder) {
            requests_ << request.path;
            if (request.path == QLatin1String("/sized.png")) {
                responder.respond(200, {{"Content-Type", "image/png"}}, png(40, 20));
            } else if (request.path == QLatin1String("/chunked.png")) {
                responder.writeHead(200, {{"Content-Type", "image/png"}});
                const QByteArray bytes = png(30, 30);
                responder.writeChunk(bytes.left(10));
                responder.writeChunk(bytes.mid(10));
                responder.end();
            } else {
                responder.respond(404, {}, "no");
            }
        });
        MarkdownImagePolicy::setTrustedHosts({QStringLiteral("127.0.0.1")});
        MarkdownImagePolicy::setLoader(&loader_);
    }
    void TearDown() override {
        MarkdownImagePolicy::setTrustedHosts({});
        MarkdownImagePolicy::setLoader(nullptr);
    }

    ImageObject* imageIn(CrvMarkdown& view) {
        auto images = view.body()->objectsOf<ImageObject>();
        return images.empty() ? nullptr : images.front();
    }

    test::LoopbackHttpServer server_;
    framework::ImageLoader loader_;
    QStringList requests_;
};

TEST_F(MarkdownImages, LoadsWithAndWithoutContentLengthAndFailsOn404) {
    struct Case {
        const char* path;
        ImageObject::State state;
        QSizeF size;
    };
    for (const Case& c : {Case{"/sized.png", ImageObject::State::Ready, QSizeF(40, 20)},
                          Case{"/chunked.png", ImageObject::State::Ready, QSizeF(30, 30)},
                          Case{"/missing.png", ImageObject::State::Failed, QSizeF(80, 80)}}) {
        CrvMarkdown view(QStringLiteral("![pic](%1%2)").arg(server_.baseUrl(), QString::fromLatin1(c.path)));
        framework::testing::render(&view, QSize(400, 0));
        ImageObject* image = imageIn(view);
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return image->state() == c.state; }, 5000)) << c.path;
        if (c.state == ImageObject::State::Ready) {
            EXPECT_EQ(image->size(400), c.size) << c.path;
            EXPECT_DOUBLE_EQ(image->progress(), 1.0) << c.path;
        }
    }
}

TEST_F(MarkdownImages, AltTextSizesThePicture) {
    CrvMarkdown view(QStringLiteral("![100x50](%1/sized.png)").arg(server_.baseUrl()));
    framework::testing::render(&view, QSize(400, 0));
    ImageObject* image = imageIn(view);
    ASSERT_TRUE(test::waitUntil([&] { return image->state() == ImageObject::State::Ready; }, 5000));
    EXPECT_EQ(image->size(400), QSizeF(100, 50));
}

TEST_F(MarkdownImages, UnlistedHostSendsNothingUntilClicked) {
    // "localhost" names the same server but is not a listed host.
    const QString url = QStringLiteral("http://localhost:%1/sized.png").arg(server_.port());
    CrvMarkdown view(QStringLiteral("see ![](%1)").arg(url));
    framework::testing::render(&view, QSize(400, 0));
    ImageObject* image = imageIn(view);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->state(), ImageObject::State::Blocked);
    EXPECT_TRUE(image->blockedLabel().contains(QStringLiteral("localhost")));
    QTest::qWait(100);
    EXPECT_TRUE(requests_.isEmpty());
    EXPECT_EQ(loader_.requestCount(), 0);
    const QRectF at = view.body()->objectRect(image);
    ASSERT_FALSE(at.isEmpty());
    QTest::mouseClick(view.body()->viewport(), Qt::LeftButton, {}, at.center().toPoint());
    EXPECT_TRUE(test::waitUntil([&] { return image->state() == ImageObject::State::Ready; }, 5000));
    EXPECT_EQ(requests_, QStringList{QStringLiteral("/sized.png")});
}

TEST_F(MarkdownImages, DataPicturesLoadAtOnce) {
    const QString url = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(8, 6).toBase64());
    CrvMarkdown view(QStringLiteral("![](%1)").arg(url));
    framework::testing::render(&view, QSize(400, 0));
    ImageObject* image = imageIn(view);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->state(), ImageObject::State::Ready);
    EXPECT_EQ(image->size(400), QSizeF(8, 6));
}

}  // namespace
}  // namespace qd::widgets
