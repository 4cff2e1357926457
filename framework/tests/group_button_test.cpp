#include "framework/ui/widgets/group_button/group_button.h"
#include "framework/ui/widgets/group_button/group_button_item.h"

#include "widget_test_support.h"

#include <QSignalSpy>
#include <QTest>

namespace qd::framework {
namespace {

using testing::near;
using testing::pixel;
using testing::render;

struct Tap {
    QVariant value;
    int index;
    bool selected;
    bool operator==(const Tap&) const = default;
};

TEST(GroupButtonController, SingleSelectionFromNothing) {
    GroupButtonController controller({-1, {}, {}});
    const GroupSelectionMode single{true, std::nullopt};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(controller.isSelected(i, single)) << i;
    }
    EXPECT_TRUE(controller.press(2, single));
    EXPECT_EQ(controller.selectedIndex(), 2);
    EXPECT_EQ(controller.selectedIndexes(), QSet<int>{2});
    // A second tap on the selected button keeps it selected.
    EXPECT_TRUE(controller.press(2, single));
    EXPECT_EQ(controller.selectedIndex(), 2);
}

TEST(GroupButtonController, MultipleSelectionRespectsTheLimit) {
    GroupButtonController controller;
    const GroupSelectionMode limited{false, 1};
    EXPECT_TRUE(controller.press(0, limited));
    EXPECT_FALSE(controller.press(1, limited));  // refused by the limit
    EXPECT_EQ(controller.selectedIndexes(), QSet<int>{0});
    EXPECT_FALSE(controller.press(0, limited));  // deselects
    EXPECT_TRUE(controller.selectedIndexes().isEmpty());
    EXPECT_FALSE(controller.selectedIndex().has_value());
}

TEST(GroupButtonController, ToggleIndexesFlipsInOrderAndNotifiesOnce) {
    struct Case {
        const char* name;
        QList<int> start;
        QList<int> toggle;
        QSet<int> disabled;
        QSet<int> expected;
    };
    const Case cases[] = {
        {"same index twice cancels out", {}, {1, 1}, {}, {}},
        {"adds and removes", {0, 2}, {2, 3}, {}, {0, 3}},
        {"disabled indexes are skipped", {}, {1, 4}, {4}, {1}},
    };
    for (const Case& c : cases) {
        GroupButtonController controller({std::nullopt, c.start, {}});
        controller.setDisabledIndexes(c.disabled);
        QSignalSpy changed(&controller, &GroupButtonController::changed);
        controller.toggleIndexes(c.toggle);
        EXPECT_EQ(controller.selectedIndexes(), c.expected) << c.name;
        EXPECT_EQ(changed.count(), 1) << c.name;
        EXPECT_FALSE(controller.selectedIndex().has_value()) << c.name;
    }
}

TEST(GroupButtonController, DisabledIndexTellsTheCallbackAndChangesNothing) {
    QList<int> told;
    GroupButtonController controller({std::nullopt, {}, [&told](int i) { told << i; }});
    controller.setDisabledIndexes({3});
    QSignalSpy changed(&controller, &GroupButtonController::changed);
    controller.selectIndex(3);
    EXPECT_FALSE(controller.press(3, {false, std::nullopt}));
    EXPECT_EQ(told, (QList<int>{3, 3}));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(controller.selectedIndexes().isEmpty());
}

TEST(GroupButtonController, UnselectAllClearsBoth) {
    GroupButtonController controller({std::nullopt, {0, 1, 2}, {}});
    controller.selectIndex(1);
    controller.toggleIndexes({4});
    controller.unselectAll();
    EXPECT_TRUE(controller.selectedIndexes().isEmpty());
    EXPECT_FALSE(controller.selectedIndex().has_value());
}

TEST(GroupButtonOptions, DefaultsOfTheBuilder) {
    const GroupButtonOptions& o = defaultGroupButtonOptions();
    EXPECT_EQ(o.groupingType, GroupingType::wrap);
    EXPECT_EQ(o.spacing, 12);
    EXPECT_EQ(o.runSpacing, 12);
    EXPECT_EQ(o.borderRadius, 28);
    EXPECT_EQ(o.selectedColor, QColor::fromRgba(0xFF2196F3));
    EXPECT_EQ(o.selectedBackgroundColor, QColor::fromRgba(0xFF2196F3));
    EXPECT_EQ(o.selectedTextStyle.color, QColor(Qt::white));
    EXPECT_EQ(o.unselectedTextStyle.color, QColor(0, 0, 0, 221));
    EXPECT_EQ(o.unselectedColor, QColor(Qt::white));
    EXPECT_TRUE(o.selectedShadow.isEmpty());
    EXPECT_EQ(o.textPadding, EdgeInsets::symmetric(18, 14));
    EXPECT_EQ(&defaultGroupButtonOptions(), &o);  // made once
}

class GroupButtonWidget : public testing::WidgetTest {};

TEST_F(GroupButtonWidget, ClicksSelectAndReportTheValue) {
    QList<Tap> taps;
    auto* controller = new GroupButtonController({-1, {}, {}});
    GroupButton group({{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                       [&taps](const QVariant& v, int i, bool s) { taps << Tap{v, i, s}; },
                       true,
                       std::nullopt,
                       controller,
                       defaultGroupButtonOptions(),
                       {}});
    controller->setParent(&group);
    render(&group, QSize(600, 120));
    QTest::mouseClick(group.buttonAt(2), Qt::LeftButton);
    QTest::mouseClick(group.buttonAt(2), Qt::LeftButton);
    EXPECT_EQ(taps, (QList<Tap>{{QStringLiteral("C"), 2, true}, {QStringLiteral("C"), 2, true}}));

    // The selected button is drawn blue with a white label; the others keep the raised fill.
    const QImage image = render(&group, QSize(600, 120));
    auto* selected = static_cast<GroupButtonItem*>(group.buttonAt(2));
    auto* other = static_cast<GroupButtonItem*>(group.buttonAt(0));
    EXPECT_TRUE(selected->isSelected());
    EXPECT_FALSE(other->isSelected());
    const QPoint inSelected = selected->mapTo(&group, QPoint(selected->width() / 2, 6));
    EXPECT_TRUE(near(pixel(image, inSelected), QColor::fromRgba(0xFF2196F3))) << pixel(image, inSelected).name().toStdString();
    const QPoint inOther = other->mapTo(&group, QPoint(other->width() / 2, 6));
    EXPECT_FALSE(near(pixel(image, inOther), QColor::fromRgba(0xFF2196F3)));
}

TEST_F(GroupButtonWidget, KeyboardPressesTheFocusedButton) {
    QList<Tap> taps;
    GroupButton group({{1, 2, 3}, [&taps](const QVariant& v, int i, bool s) { taps << Tap{v, i, s}; }, false,
                       std::nullopt, nullptr, defaultGroupButtonOptions(), {}});
    render(&group, QSize(600, 120));
    QApplication::setActiveWindow(&group);
    group.buttonAt(0)->setFocus();
    QTest::keyClick(group.buttonAt(0), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), group.buttonAt(1));
    QTest::keyClick(group.buttonAt(1), Qt::Key_Space);
    EXPECT_EQ(taps, (QList<Tap>{{1, 0, true}, {2, 1, true}}));
    EXPECT_EQ(group.controller()->selectedIndexes(), (QSet<int>{0, 1}));
}

TEST_F(GroupButtonWidget, WrapsIntoCentredLinesWithRunSpacing) {
    GroupButton group({{QStringLiteral("第一项选择"), QStringLiteral("第二项选择"), QStringLiteral("第三项选择")},
                       [](const QVariant&, int, bool) {}, true, std::nullopt, nullptr, defaultGroupButtonOptions(), {}});
    const int one = group.buttonAt(0)->sizeHint().width();
    render(&group, QSize(one * 2 + 12 + 4, 300));
    const QRect a = group.buttonAt(0)->geometry();
    const QRect b = group.buttonAt(1)->geometry();
    const QRect c = group.buttonAt(2)->geometry();
    EXPECT_EQ(a.top(), b.top());
    EXPECT_EQ(b.left() - a.right() - 1, 12);
    EXPECT_EQ(c.top() - a.bottom() - 1, 12);  // run spacing
    EXPECT_NEAR(c.center().x(), group.width() / 2, 2);  // a lone last item is centred
}

TEST_F(GroupButtonWidget, ItemBuilderViewsGetNoPaddingAndRebuildOnChange) {
    int built = 0;
    GroupButtonOptionsArgs args;
    args.groupingType = GroupingType::row;
    auto builder = [&built](bool selected, int index, QWidget* parent) -> QWidget* {
        ++built;
        auto* w = new QWidget(parent);
        w->setFixedSize(40, 30);
        w->setProperty("selectedFlag", selected);
        w->setObjectName(QStringLiteral("item%1").arg(index));
        return w;
    };
    GroupButton group({{1, 2}, [](const QVariant&, int, bool) {}, true, std::nullopt, nullptr,
                       buildGroupButtonOptions(args), builder});
    render(&group, QSize(200, 60));
    EXPECT_EQ(group.buttonAt(1)->x() - group.buttonAt(0)->geometry().right() - 1, 0);
    QTest::mouseClick(group.buttonAt(1), Qt::LeftButton);
    EXPECT_TRUE(group.buttonAt(1)->property("selectedFlag").toBool());
    EXPECT_EQ(built, 4);
}

TEST_F(GroupButtonWidget, RebuildWithAnotherControllerSwitchesToIt) {
    GroupButtonController first({1, {}, {}});
    GroupButtonController second({0, {}, {}});
    GroupButton group({{1, 2}, [](const QVariant&, int, bool) {}, true, std::nullopt, &first,
                       defaultGroupButtonOptions(), {}});
    EXPECT_TRUE(static_cast<GroupButtonItem*>(group.buttonAt(1))->isSelected());
    group.setController(&second);
    EXPECT_TRUE(static_cast<GroupButtonItem*>(group.buttonAt(0))->isSelected());
    group.setController(nullptr);
    EXPECT_NE(group.controller(), &second);
    EXPECT_FALSE(static_cast<GroupButtonItem*>(group.buttonAt(0))->isSelected());
}

}  // namespace
}  // namespace qd::framework
