#include "framework/core/errors.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/containers/empty.h"
#include "framework/ui/widgets/dialogs/alert_dialogs.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "testing/run_task.h"

#include "widget_test_support.h"

#include <QAbstractButton>
#include <QTest>
#include <QToolButton>

namespace qd::framework {
namespace {

using testing::near;
using testing::pixel;
using testing::render;

QWidget* block(int w, int h) {
    auto* b = new QWidget;
    b->setFixedSize(w, h);
    return b;
}

class Containers : public testing::WidgetTest {};

TEST_F(Containers, CommonContainerTakesItsContentSizePlusPadding) {
    CommonContainer box(block(100, 40), -1);
    render(&box);
    EXPECT_EQ(box.boxRect().size(), QSizeF(100 + 2 * 10 + 2, 40 + 2 * 10 + 2));  // padding 10, border 1
    CommonContainer::Options tall;
    tall.height = 165;
    CommonContainer fixed(block(10, 10), 300, tall);
    render(&fixed);
    EXPECT_EQ(fixed.boxRect().size(), QSizeF(300, 165));
}

TEST_F(Containers, SelectionBorderHasAWideLeftSide) {
    CommonContainer::Options o;
    o.selected = true;
    o.padding = 20;
    o.color = Qt::white;
    CommonContainer box(block(100, 40), -1, o);
    const QImage image = render(&box);
    const QRectF r = box.boxRect();
    const QColor main = AppColors::mainColor();
    EXPECT_TRUE(near(pixel(image, {r.left() + 3, r.center().y()}), main));   // inside the 5-wide left side
    EXPECT_TRUE(near(pixel(image, {r.left() + 7, r.center().y()}), Qt::white));
    EXPECT_TRUE(near(pixel(image, {r.right() - 0.5, r.center().y()}), main));  // 1 wide on the right
    EXPECT_TRUE(near(pixel(image, {r.right() - 2.5, r.center().y()}), Qt::white));
}

TEST_F(Containers, NoBorderWinsOverSelected) {
    CommonContainer::Options o;
    o.selected = true;
    o.noBorder = true;
    o.color = Qt::white;
    CommonContainer box(block(100, 40), -1, o);
    const QImage image = render(&box);
    EXPECT_TRUE(box.decoration().border.isNone());
    EXPECT_TRUE(near(pixel(image, {box.boxRect().left() + 2, box.boxRect().center().y()}), Qt::white));
}

TEST_F(Containers, ColouredBgColorTintsTheShadowNotTheFill) {
    CommonContainer::Options o;
    o.bgColor = QColor(255, 0, 0);
    CommonContainer box(block(100, 40), -1, o);
    const QImage image = render(&box);
    const QRectF r = box.boxRect();
    EXPECT_EQ(box.decoration().fill, currentTheme().colorScheme.surface);
    EXPECT_TRUE(near(pixel(image, r.center()), currentTheme().colorScheme.surface));
    const QColor below = pixel(image, {r.center().x(), r.bottom() + 6});  // the shadow is 4 down
    EXPECT_GT(below.red(), below.green() + 20) << below.name(QColor::HexArgb).toStdString();

    CommonContainer plain(block(100, 40), -1);
    EXPECT_EQ(plain.decoration().shadows.value(0).color, QColor(0, 0, 0, 20));
}

TEST_F(Containers, TagMarginRules) {
    TagContainer defaults(block(20, 10));
    EXPECT_EQ(defaults.margin(), EdgeInsets::only(0, 0, 5, 0));
    TagContainer::Options options;
    options.margin = 3;
    options.marginRight = 0;
    TagContainer all(block(20, 10), options);
    EXPECT_EQ(all.margin(), EdgeInsets::all(3));
    EXPECT_EQ(all.padding(), EdgeInsets::symmetric(10, 5));
}

TEST_F(Containers, BorderContainerDrawsWhiteAsTheMainColour) {
    BorderContainer box(block(50, 20), {Qt::white, 120});
    const QImage image = render(&box);
    EXPECT_EQ(box.decoration().border.color, AppColors::mainColor());
    EXPECT_TRUE(near(pixel(image, {60, box.boxRect().top() + 0.5}), AppColors::mainColor()));
    EXPECT_EQ(box.boxRect().width(), 120);
    EXPECT_EQ(box.boxRect().top(), 5);
}

TEST_F(Containers, ChatBubblesSquareTheirOwnCorner) {
    AssistantContainer assistant(block(80, 30));
    UserContainer user(block(80, 30));
    EXPECT_EQ(assistant.decoration().radii, (CornerRadii{10, 10, 10, 0}));
    EXPECT_EQ(user.decoration().radii, (CornerRadii{10, 10, 0, 10}));
    EXPECT_EQ(assistant.margin(), EdgeInsets::only(0, 10, 20, 0));
    EXPECT_EQ(user.margin(), EdgeInsets::only(20, 10, 0, 0));
    const QImage image = render(&user);
    const QRectF r = user.boxRect();
    const QColor background = pixel(image, {1, 1});  // in the margin
    EXPECT_FALSE(near(pixel(image, {r.right() - 0.5, r.bottom() - 0.5}), background));  // square corner is filled
    EXPECT_TRUE(near(pixel(image, {r.left() + 0.5, r.bottom() - 0.5}), background, 40));  // round corner is not
}

TEST_F(Containers, EmptyWithAndWithoutPadding) {
    Empty padded(QStringLiteral("暂无数据"));
    Empty tight(QStringLiteral("暂无数据"), Empty::Options{false, 100});
    render(&padded, QSize(300, 400));
    render(&tight, QSize(300, 400));
    const int iconAndText = 30 + 10 + tight.message()->sizeHint().height();
    EXPECT_EQ(tight.column()->height(), iconAndText);
    EXPECT_EQ(padded.column()->height(), iconAndText + 100 + 24);
    // Centred in the offered height.
    const QPoint top = tight.column()->mapTo(&tight, QPoint(0, 0));
    EXPECT_NEAR(top.y() + tight.column()->height() / 2.0, 200, 2);
}

TEST_F(Containers, DarkThemeDrawsPaperAndInkInItsOwnColours) {
    applyTheme(theme(Brightness::Dark));
    StrictContainer paper(new TextLabel(QStringLiteral("墨"), {{}, 40, 900, Qt::black}), 80, 0, {false, 60});
    const QImage image = render(&paper);
    EXPECT_TRUE(near(pixel(image, {2, 2}), currentTheme().colorScheme.surfaceContainerHigh));
    bool whiteInk = false;
    for (int x = 0; x < image.width(); ++x) {
        whiteInk = whiteInk || near(image.pixelColor(x, 30), Qt::white, 30);
    }
    EXPECT_TRUE(whiteInk);
    EXPECT_EQ(inkColor(QColor(0, 0, 0, 97)), QColor(255, 255, 255, 97));
    EXPECT_EQ(paperColor(Palette::red()), Palette::red());
    applyTheme(theme(Brightness::Light));
    EXPECT_EQ(paperColor(Qt::white), QColor(Qt::white));
}

class Dialogs : public testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window.resize(1280, 800);
        window.show();
    }
    ConfirmDialog* openConfirm() {
        const QList<ModalOverlay*> open = ModalOverlay::openOver(&window);
        return open.isEmpty() ? nullptr : qobject_cast<ConfirmDialog*>(open.last()->dialog());
    }
    QWidget window;
};

TEST_F(Dialogs, ConfirmButtonsAndTheBarrier) {
    struct Case {
        const char* name;
        std::function<void(ConfirmDialog*)> act;
        std::optional<bool> result;
        int confirmed;
        int cancelled;
    };
    const Case cases[] = {
        {"confirm", [](ConfirmDialog* d) { QTest::mouseClick(d->confirmButton(), Qt::LeftButton); }, true, 1, 0},
        {"cancel", [](ConfirmDialog* d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); }, false, 0, 1},
        {"tap outside",
         [](ConfirmDialog* d) { QTest::mouseClick(d->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5)); },
         std::nullopt, 0, 0},
        {"escape", [](ConfirmDialog* d) { QTest::keyClick(d->confirmButton(), Qt::Key_Escape); }, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        int confirmed = 0;
        int cancelled = 0;
        bool closedBeforeCallback = false;
        ConfirmOptions options;
        options.confirm = [&] {
            ++confirmed;
            closedBeforeCallback = ModalOverlay::openOver(&window).isEmpty();
        };
        options.cancel = [&] {
            ++cancelled;
            closedBeforeCallback = ModalOverlay::openOver(&window).isEmpty();
        };
        auto task = showConfirm(&window, QStringLiteral("确定提交吗？"), options);
        ConfirmDialog* dialog = openConfirm();
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(dialog->type(), DialogType::normal);
        c.act(dialog);
        EXPECT_EQ(test::runTask(task), c.result) << c.name;
        EXPECT_EQ(confirmed, c.confirmed) << c.name;
        EXPECT_EQ(cancelled, c.cancelled) << c.name;
        if (confirmed + cancelled > 0) {
            EXPECT_TRUE(closedBeforeCallback) << c.name;
        }
    }
}

TEST_F(Dialogs, ClosingTheWindowDismissesAnOpenDialog) {
    auto* other = new QWidget;
    other->resize(600, 400);
    other->show();
    bool called = false;
    ConfirmOptions options;
    options.confirm = [&called] { called = true; };
    options.cancel = [&called] { called = true; };
    auto task = showConfirm(other, QStringLiteral("退出吗？"), options);
    delete other;
    EXPECT_EQ(test::runTask(task), std::nullopt);
    EXPECT_FALSE(called);
}

TEST_F(Dialogs, DeleteConfirmationIsAnErrorDialogWithoutCancelCallback) {
    int deleted = 0;
    auto task = showConfirmDel(&window, QStringLiteral("确定删除吗？"), [&deleted] { ++deleted; });
    ConfirmDialog* dialog = openConfirm();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->type(), DialogType::error);
    EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("取消"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(test::runTask(task), false);
    EXPECT_EQ(deleted, 0);
}

TEST_F(Dialogs, KeyboardReachesTheButtonsAndStaysInside) {
    auto task = showConfirm(&window, QStringLiteral("继续吗？"));
    ConfirmDialog* dialog = openConfirm();
    ASSERT_NE(dialog, nullptr);
    QApplication::setActiveWindow(&window);
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(dialog->isAncestorOf(first));
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()));
    }
    while (QApplication::focusWidget() != dialog->confirmButton()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QTest::keyClick(dialog->confirmButton(), Qt::Key_Return);
    EXPECT_EQ(test::runTask(task), true);
}

TEST_F(Dialogs, CustomAlertSizedByTheWindowAndClosedByItsButton) {
    auto* content = new QWidget;
    int closes = 0;
    CustomAlertDialogOptions options;
    options.constraintsRate = 0.8;
    options.onClose = [&closes] { ++closes; };
    auto task = showCustomAlertDialog(content, &window, QStringLiteral("历史会话"), options);
    ASSERT_EQ(ModalOverlay::openOver(&window).size(), 1);
    EXPECT_EQ(content->parentWidget()->size(), QSize(1024, 544));
    auto* close = ModalOverlay::openOver(&window).first()->findChild<QToolButton*>(QStringLiteral("dialogCloseButton"));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(test::runTask(task).isValid());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(dialogContentSize(0, QSizeF(1280, 800)), std::nullopt);
}

TEST_F(Dialogs, WithAControllerTheCloseButtonOnlyNotifies) {
    SheetController controller;
    EXPECT_THROW(controller.context(), Error);
    int notified = 0;
    QObject::connect(&controller, &SheetController::notified, [&notified] { ++notified; });
    auto task = showCustomModal({}, new QWidget, &window, &controller, {});
    EXPECT_EQ(notified, 1);  // once before the dialog opens
    ASSERT_TRUE(controller.hasContext());
    auto* close = controller.context()->findChild<QToolButton*>(QStringLiteral("dialogCloseButton"));
    close->click();
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(ModalOverlay::openOver(&window).size(), 1);  // still open: closing is the caller's
    closeDialog(controller.context(), QStringLiteral("chosen"));
    EXPECT_EQ(test::runTask(task), QVariant(QStringLiteral("chosen")));
}

}  // namespace
}  // namespace qd::framework
