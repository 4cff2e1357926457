#include "framework/core/application.h"
#include "framework/ui/widgets/toast/toast_host.h"
#include "testing/fake_clock.h"

#include "widget_test_support.h"

#include <QAbstractButton>
#include <QTest>

namespace qd::framework {
namespace {

class Toasts : public testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window.resize(1280, 800);
        window.show();
    }
    QStringList shown() const {
        QStringList texts;
        for (ToastView* t : host->toasts()) {
            if (t->isVisible()) {
                texts << t->text();
            }
        }
        return texts;
    }
    test::FakeClock clock;
    QWidget window;
    ToastHost* host = new ToastHost(&window, clock);
};

TEST_F(Toasts, SameTextAtMostOncePerThreeSeconds) {
    EXPECT_TRUE(host->showToast(QStringLiteral("已复制到剪贴板")));
    clock.setNowMs(clock.nowMs() + 2999);
    EXPECT_FALSE(host->showToast(QStringLiteral("已复制到剪贴板")));
    EXPECT_TRUE(host->showToast(QStringLiteral("服务异常")));  // another text is not held back
    clock.setNowMs(clock.nowMs() + 1);
    EXPECT_TRUE(host->showToast(QStringLiteral("已复制到剪贴板")));
    EXPECT_FALSE(host->showToast(QString()));
}

TEST_F(Toasts, StackAtTheTopEndAndCloseThemselves) {
    host->showToast(QStringLiteral("保存成功"));
    host->showToast(QStringLiteral("已取消更新"));
    QApplication::processEvents();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("保存成功"), QStringLiteral("已取消更新")}));
    EXPECT_EQ(host->geometry().topRight(), QPoint(1279, ToastHost::kTopMargin));
    EXPECT_EQ(host->width(), ToastHost::kWidth);
    EXPECT_LE(host->geometry().bottom(), 800 - ToastHost::kBottomMargin);
    clock.advance(ToastHost::kShowMs);
    QApplication::processEvents();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(host->isVisible());  // the window below takes clicks again
}

TEST_F(Toasts, CloseButtonClosesAtOnce) {
    host->showToast(QStringLiteral("服务已连接"));
    QApplication::processEvents();
    ASSERT_EQ(host->toasts().size(), 1);
    host->toasts().first()->closeButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(shown().isEmpty());
    clock.advance(ToastHost::kShowMs);  // its timer is gone with it
}

TEST_F(Toasts, ShowsTheToastEventOfTheBus) {
    host->listenToBus();
    Application::toast(QStringLiteral("登录已过期，请重新登录"));
    QApplication::processEvents();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("登录已过期，请重新登录")});
    delete host;
    host = nullptr;
    EXPECT_FALSE(Application::eventBus().hasListeners(QStringLiteral("toast")));
}

}  // namespace
}  // namespace qd::framework
