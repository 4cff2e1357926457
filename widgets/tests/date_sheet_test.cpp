#include "framework/core/uncaught_error.h"
#include "framework/tests/widget_test_support.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "testing/fake_clock.h"
#include "testing/font_coverage.h"
#include "testing/screenshots.h"
#include "widgets/date/board/board_date_time_sheet.h"
#include "widgets/date/board/ui/board_date_time_content_state.h"
#include "widgets/date/board/ui/parts/board_date_time_header.h"
#include "widgets/date/board/ui/parts/item_widget.h"
#include "widgets/date/board/ui/parts/single_calendar_widget.h"
#include "widgets/date/board/ui/picker_calendar_widget.h"
#include "widgets/date/board/ui/single_board_date_time_content.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace qd::widgets {
namespace {

using framework::Brightness;

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

qint64 ms(const QDateTime& d) {
    return d.toMSecsSinceEpoch();
}

// ---------------------------------------------------------------------------------------------
// The sheet's state without a window.

struct StateProbe {
    int valueChanges = 0;
    int results = 0;
    QStringList closes;
    BoardDateTimeContentState::Callbacks callbacks() {
        BoardDateTimeContentState::Callbacks c;
        c.onValueChanged = [this](const QDateTime&) { ++valueChanges; };
        c.onResult = [this](const BoardDateTimeCommonResult&) { ++results; };
        c.onCloseSheet = [this] { closes << QStringLiteral("close"); };
        c.onCloseUnchanged = [this](const QDateTime& d) {
            closes << QStringLiteral("unchanged ") + d.toString(Qt::ISODate);
        };
        return c;
    }
};

BoardPickerItemOption& wheel(BoardDateTimeContentState& state, DateType type) {
    for (const auto& o : state.itemOptions()) {
        if (o->type() == type) {
            return *o;
        }
    }
    throw std::runtime_error("no such wheel");
}

void turn(BoardDateTimeContentState& state, DateType type, int value) {
    BoardPickerItemOption& option = wheel(state, type);
    state.onChangeByPicker(option, *option.getIndexFromValue(value));
}

struct WheelChangeCase {
    const char* name;
    QDateTime start;
    DateType type;
    int value;
    QDateTime expected;
    int dayWheelLast;
};

TEST(SheetState, WheelChangesClampTheDayAndClearSeconds) {
    const WheelChangeCase cases[] = {
        {"31 January to February", at(2023, 1, 31, 9, 30, 15), DateType::month, 2, at(2023, 2, 28, 9, 30),
         28},
        {"29 February to a common year", at(2024, 2, 29, 9, 30), DateType::year, 2023, at(2023, 2, 28, 9, 30),
         28},
        {"29 February to a leap year", at(2024, 2, 29, 9, 30), DateType::year, 2028, at(2028, 2, 29, 9, 30),
         29},
        {"31 March to April", at(2024, 3, 31, 9, 30), DateType::month, 4, at(2024, 4, 30, 9, 30), 30},
        {"hour keeps the date", at(2024, 3, 31, 9, 30, 59), DateType::hour, 17, at(2024, 3, 31, 17, 30), 31},
        {"minute keeps the date", at(2024, 3, 31, 9, 30, 59), DateType::minute, 5, at(2024, 3, 31, 9, 5), 31},
    };
    for (const auto& c : cases) {
        test::FakeClock clock;
        StateProbe probe;
        BoardDateTimeContentState state(DateTimePickerType::datetime, c.start.addMSecs(250), clock,
                                        probe.callbacks());
        turn(state, c.type, c.value);
        EXPECT_EQ(state.currentDate(), c.expected) << c.name;
        EXPECT_EQ(wheel(state, DateType::day).itemMap().last(), c.dayWheelLast) << c.name;
        EXPECT_EQ(wheel(state, DateType::day).value(), c.expected.date().day()) << c.name;
        EXPECT_TRUE(state.changed()) << c.name;
    }
}

TEST(SheetState, WheelSetsFollowThePickerType) {
    test::FakeClock clock;
    const auto types = [&](DateTimePickerType t) {
        BoardDateTimeContentState state(t, at(2024, 5, 6, 7, 8), clock, {});
        QList<DateType> out;
        for (const auto& o : state.itemOptions()) {
            out << o->type();
        }
        return out;
    };
    EXPECT_EQ(types(DateTimePickerType::date),
              (QList<DateType>{DateType::year, DateType::month, DateType::day}));
    EXPECT_EQ(types(DateTimePickerType::time), (QList<DateType>{DateType::hour, DateType::minute}));
    EXPECT_EQ(
        types(DateTimePickerType::datetime),
        (QList<DateType>{DateType::year, DateType::month, DateType::day, DateType::hour, DateType::minute}));
}

TEST(SheetState, ASameMomentChangeRunsNoListenerAndAnUnchangedCloseReportsTheStart) {
    test::FakeClock clock;
    StateProbe probe;
    const QDateTime start = at(2024, 5, 6, 7, 8);
    BoardDateTimeContentState state(DateTimePickerType::datetime, start, clock, probe.callbacks());
    turn(state, DateType::hour, 7);  // the wheel came back to its value
    EXPECT_EQ(probe.valueChanges, 0);
    EXPECT_EQ(probe.results, 0);
    EXPECT_FALSE(state.changed());
    state.close();
    EXPECT_EQ(probe.closes,
              (QStringList{QStringLiteral("unchanged ") + start.toString(Qt::ISODate), "close"}));

    StateProbe changedProbe;
    BoardDateTimeContentState other(DateTimePickerType::datetime, start, clock, changedProbe.callbacks());
    turn(other, DateType::hour, 9);
    EXPECT_EQ(changedProbe.valueChanges, 1);
    EXPECT_EQ(changedProbe.results, 1);
    other.close();
    EXPECT_EQ(changedProbe.closes, QStringList{"close"});
}

TEST(SheetState, QuickChoicesTurnEveryWheelToTheNewMoment) {
    test::FakeClock clock;
    BoardDateTimeContentState state(DateTimePickerType::datetime, at(2024, 5, 6, 7, 8), clock, {});
    const QDateTime now = at(2024, 1, 15, 17, 45, 12).addMSecs(345);
    state.changeDate(now);
    EXPECT_EQ(state.currentDate(), now) << "seconds and fractions stay";
    EXPECT_EQ(wheel(state, DateType::hour).value(), 17);
    EXPECT_EQ(wheel(state, DateType::minute).value(), 45);
    EXPECT_EQ(wheel(state, DateType::day).value(), 15);
    EXPECT_EQ(wheel(state, DateType::month).value(), 1);
}

TEST(SheetState, KeyboardRatioAndLayoutChoice) {
    test::FakeClock clock;
    BoardDateTimeContentState state(DateTimePickerType::date, at(2024, 5, 6), clock, {});
    EXPECT_DOUBLE_EQ(state.keyboardHeightRatio(), 1.0);
    state.setKeyboardHeight(86);
    EXPECT_DOUBLE_EQ(state.keyboardHeightRatio(), 0.5);
    state.setKeyboardHeight(200);
    EXPECT_DOUBLE_EQ(state.keyboardHeightRatio(), 0.0);
    EXPECT_FALSE(BoardDateTimeContentState::isWide(799.9));
    EXPECT_TRUE(BoardDateTimeContentState::isWide(800));
}

TEST(SheetState, AYearBeyondTheWheelsLimitsIsShownAndKept) {
    test::FakeClock clock;
    BoardDateTimeContentState state(DateTimePickerType::date, at(2060, 7, 1), clock, {});
    EXPECT_EQ(wheel(state, DateType::year).value(), 2060);
    turn(state, DateType::month, 8);
    EXPECT_EQ(state.currentDate(), at(2060, 8, 1)) << "a touch of another wheel keeps the year";
}

// ---------------------------------------------------------------------------------------------
// The sheet in a window.

struct SheetOutcome {
    bool done = false;
    std::optional<QDateTime> value;
};

QCoro::Task<> capture(QCoro::Task<std::optional<QDateTime>> task, std::shared_ptr<SheetOutcome> out) {
    out->value = co_await std::move(task);
    out->done = true;
}

class SheetTest : public framework::testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(700, 760);
        host->show();
        QApplication::processEvents();
    }

    BoardDateTimeSheet* open(DateTimePickerType type, std::optional<QDateTime> start,
                             BoardSheetSettings settings = {}) {
        settings.clock = &clock;
        outcome = std::make_shared<SheetOutcome>();
        framework::detachTask(capture(showBoardDateTimePicker(host.get(), type, start, settings), outcome),
                              QStringLiteral("sheet test"));
        const auto overlays = framework::ModalOverlay::openOver(host.get());
        auto* sheet =
            overlays.isEmpty() ? nullptr : qobject_cast<BoardDateTimeSheet*>(overlays.last()->dialog());
        EXPECT_NE(sheet, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([sheet] { return !sheet->isSliding(); }, 2000));
        QApplication::processEvents();
        return sheet;
    }

    static ItemWidget* wheelView(BoardDateTimeSheet* sheet, DateType type) {
        for (auto* w : sheet->findChildren<ItemWidget*>()) {
            for (const auto& o : sheet->content()->state().itemOptions()) {
                if (o->type() == type && o->view() == w) {
                    return w;
                }
            }
        }
        return nullptr;
    }

    // Types into the wheel's number field after a tap on its band.
    void typeInto(ItemWidget* w, const QString& text) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        clock.advance(10);
        QApplication::processEvents();
        ASSERT_TRUE(w->field()->hasFocus());
        w->field()->clear();
        QTest::keyClicks(w->field(), text);
    }

    void waitResting(ItemWidget* w) {
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isScrolling(); }, 2000));
    }

    test::FakeClock clock{ms(at(2024, 1, 15, 9, 0))};
    std::unique_ptr<QWidget> host;
    std::shared_ptr<SheetOutcome> outcome;
};

TEST_F(SheetTest, RisesFromTheBottomAcrossTheWindowAndConfirmReturnsTheValue) {
    BoardDateTimeSheet* sheet = open(DateTimePickerType::date, at(2024, 3, 5, 10, 20, 30));
    EXPECT_EQ(sheet->geometry().bottom(), host->height() - 1);
    EXPECT_EQ(sheet->width(), host->width());
    EXPECT_EQ(sheet->height(), 372) << "standard layout with the wheels";
    auto* header = sheet->findChild<BoardDateTimeHeader*>();
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return outcome->done; }, 1000));
    EXPECT_EQ(outcome->value, at(2024, 3, 5, 10, 20, 30)) << "unchanged: the starting moment exactly";
}

TEST_F(SheetTest, APressOutsideOrEscapeDismissesUnlessTurnedOff) {
    BoardDateTimeSheet* first = open(DateTimePickerType::date, at(2024, 3, 5));
    QTest::mouseClick(framework::ModalOverlay::of(first), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([this] { return outcome->done; }, 1000));
    EXPECT_FALSE(outcome->value.has_value());

    BoardSheetSettings locked;
    locked.isDismissible = false;
    locked.enableDrag = false;
    BoardDateTimeSheet* sheet = open(DateTimePickerType::date, at(2024, 3, 5), locked);
    auto* overlay = framework::ModalOverlay::of(sheet);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::keyClick(overlay, Qt::Key_Escape);
    QTest::mousePress(sheet, Qt::LeftButton, {}, QPoint(300, 5));
    QTest::mouseMove(sheet, QPoint(300, 300));
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(300, 300));
    QApplication::processEvents();
    EXPECT_FALSE(outcome->done);
    QTest::mouseClick(sheet->findChild<BoardDateTimeHeader*>()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return outcome->done; }, 1000));
    EXPECT_TRUE(outcome->value.has_value());
}

TEST_F(SheetTest, ADownwardDragDismisses) {
    BoardDateTimeSheet* sheet = open(DateTimePickerType::time, at(2024, 3, 5, 8, 0));
    QTest::mousePress(sheet, Qt::LeftButton, {}, QPoint(300, 8));
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 250), sheet->mapToGlobal(QPointF(300, 250)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &move);
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(300, 250));
    ASSERT_TRUE(QTest::qWaitFor([this] { return outcome->done; }, 1000));
    EXPECT_FALSE(outcome->value.has_value());
}

TEST_F(SheetTest, TypingAMinuteTurnsTheWheelAfter200msAndTheValueFollowsAtRest) {
    BoardDateTimeSheet* sheet = open(DateTimePickerType::time, at(2024, 3, 5, 8, 30, 40));
    ItemWidget* minutes = wheelView(sheet, DateType::minute);
    ASSERT_NE(minutes, nullptr);
    typeInto(minutes, QStringLiteral("7"));
    clock.advance(199);
    EXPECT_FALSE(minutes->isScrolling());
    clock.advance(1);
    EXPECT_TRUE(minutes->isScrolling());
    EXPECT_EQ(sheet->date(), at(2024, 3, 5, 8, 30, 40)) << "the value waits for the wheel to rest";
    waitResting(minutes);
    EXPECT_EQ(minutes->items().at(minutes->selectedIndex()), 7);
    EXPECT_EQ(sheet->date(), at(2024, 3, 5, 8, 7));
}

TEST_F(SheetTest, LeavingTheMonthFieldWithThirteenRestoresAndFlashes) {
    BoardDateTimeSheet* sheet = open(DateTimePickerType::date, at(2024, 3, 5));
    ItemWidget* month = wheelView(sheet, DateType::month);
    typeInto(month, QStringLiteral("13"));
    clock.advance(300);
    QTest::mouseClick(wheelView(sheet, DateType::day), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(month->field()->text(), QStringLiteral("3"));
    EXPECT_TRUE(month->isFlashing());
    EXPECT_EQ(sheet->date(), at(2024, 3, 5));

    // Empty text: restored without a flash.
    ItemWidget* day = wheelView(sheet, DateType::day);
    typeInto(day, QString());
    QTest::mouseClick(month, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(day->field()->text(), QStringLiteral("5"));
    EXPECT_FALSE(day->isFlashing());
}

TEST_F(SheetTest, LeavingTheYearFieldWithAYearOutsideTheWheelTakesTheCurrentYear) {
    BoardDateTimeSheet* sheet = open(DateTimePickerType::date, at(2031, 3, 5));
    ItemWidget* year = wheelView(sheet, DateType::year);
    typeInto(year, QStringLiteral("1969"));
    clock.advance(300);
    QTest::mouseClick(wheelView(sheet, DateType::day), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(year->field()->text(), QStringLiteral("2024"));
    waitResting(year);
    EXPECT_EQ(sheet->date().date().year(), 2024) << "the value follows the wheel";
}

TEST_F(SheetTest, TapsAboveAndBelowTheBandTurnTheWheel) {
    BoardDateTimeSheet* sheet = open(DateTimePickerType::time, at(2024, 3, 5, 8, 30));
    ItemWidget* hours = wheelView(sheet, DateType::hour);
    const QRect box = hours->wheelRect();
    QTest::mouseClick(hours, Qt::LeftButton, {}, QPoint(box.center().x(), box.top() + 198));
    waitResting(hours);
    EXPECT_EQ(sheet->date(), at(2024, 3, 5, 10, 30)) << "88 below the centre: two entries";
    QTest::mouseClick(hours, Qt::LeftButton, {}, QPoint(box.center().x(), box.top() + 30));
    waitResting(hours);
    EXPECT_EQ(sheet->date(), at(2024, 3, 5, 8, 30));
    // Beyond the list's start nothing moves.
    typeInto(hours, QStringLiteral("0"));
    clock.advance(200);
    waitResting(hours);
    QTest::mouseClick(hours, Qt::LeftButton, {}, QPoint(box.center().x(), box.top() + 10));
    waitResting(hours);
    EXPECT_EQ(sheet->date(), at(2024, 3, 5, 0, 30));
}

TEST_F(SheetTest, CalendarPagesWithArrowsAndATapKeepsTheClockTime) {
    BoardDateTimeSheet* sheet = open(DateTimePickerType::datetime, at(2024, 3, 5, 10, 20));
    auto* header = sheet->findChild<BoardDateTimeHeader*>();
    ASSERT_NE(header->calendarButton(), nullptr);
    // The hour wheel moves first: the tap keeps the current clock time.
    ItemWidget* hours = wheelView(sheet, DateType::hour);
    typeInto(hours, QStringLiteral("14"));
    clock.advance(200);
    waitResting(hours);
    QTest::mouseClick(header->calendarButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->content()->calendarProgress() >= 1.0; }, 2000));
    EXPECT_EQ(sheet->height(), 592);
    EXPECT_TRUE(header->calendarButton()->showsDayIcon());
    auto* calendar = sheet->findChild<SingleCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->currentPage(), 650);
    EXPECT_EQ(calendar->pageCount(), 972);
    EXPECT_EQ(calendar->monthTitle(650), QStringLiteral("三月"));
    EXPECT_EQ(calendar->yearTitle(650), QStringLiteral("2024年"));
    QTest::mouseClick(calendar->forwardArrow(), Qt::LeftButton);
    EXPECT_EQ(calendar->currentPage(), 651);
    ASSERT_TRUE(QTest::qWaitFor([calendar] { return !calendar->isAnimating(); }, 2000));
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->cellCentre(QDate(2024, 4, 20)));
    EXPECT_EQ(sheet->date(), at(2024, 4, 20, 14, 20));
    QTest::mouseClick(header->calendarButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->content()->calendarProgress() <= 0.0; }, 2000));
    EXPECT_EQ(sheet->findChild<SingleCalendarWidget*>(), nullptr) << "the calendar exists only while shown";
    EXPECT_EQ(
        wheelView(sheet, DateType::month)->items().at(wheelView(sheet, DateType::month)->selectedIndex()), 4);
}

TEST_F(SheetTest, CalendarArrowsStopAtTheFirstAndLastMonth) {
    test::FakeClock early(ms(at(2024, 1, 15)));
    framework::testing::WidgetTest::SetUp();
    DateTimeNotifier first(at(1970, 1, 20));
    SingleCalendarWidget calendar(true, true, first, [](const QDateTime&) {});
    EXPECT_EQ(calendar.currentPage(), 0);
    EXPECT_FALSE(calendar.backArrow()->isEnabled());
    EXPECT_TRUE(calendar.forwardArrow()->isEnabled());
    DateTimeNotifier last(at(2050, 12, 20));
    SingleCalendarWidget lastCalendar(true, true, last, [](const QDateTime&) {});
    EXPECT_EQ(lastCalendar.currentPage(), 971);
    EXPECT_FALSE(lastCalendar.forwardArrow()->isEnabled());
}

TEST_F(SheetTest, CalendarPagesStartOnSundayAndTheToggleIconTurnsAtHalfway) {
    struct Case {
        QDate month;
        int firstColumn;
        int lastDay;
    };
    const Case cases[] = {
        {QDate(2023, 10, 1), 0, 31},  // begins on a Sunday: no empty cells
        {QDate(2024, 6, 1), 6, 30},   // begins on a Saturday: six empty cells
        {QDate(2024, 2, 1), 4, 29},
        {QDate(2023, 2, 1), 3, 28},
    };
    for (const auto& c : cases) {
        DateTimeNotifier value(QDateTime(c.month.addDays(3), QTime(8, 0), Qt::LocalTime));
        SingleCalendarWidget calendar(false, false, value, [](const QDateTime&) {});
        calendar.resize(560, 480);
        // The days sharing the first row with the 1st tell how many cells stay empty before it.
        const int firstRow = calendar.cellCentre(c.month).y();
        int daysInFirstRow = 0;
        for (int d = 0; d < 7; ++d) {
            daysInFirstRow += calendar.cellCentre(c.month.addDays(d)).y() == firstRow ? 1 : 0;
        }
        EXPECT_EQ(7 - daysInFirstRow, c.firstColumn) << c.month.toString(Qt::ISODate).toStdString();
        EXPECT_FALSE(calendar.cellCentre(QDate(c.month.year(), c.month.month(), c.lastDay)).isNull());
        EXPECT_TRUE(calendar.cellCentre(c.month.addDays(c.lastDay)).isNull())
            << "the next month is not on the page";
    }
    CalendarToggleButton toggle;
    toggle.setProgress(0.5);
    EXPECT_FALSE(toggle.showsDayIcon());
    toggle.setProgress(0.51);
    EXPECT_TRUE(toggle.showsDayIcon());
}

TEST_F(SheetTest, HeaderChoicesAcrossMidnightOnTheFakeClock) {
    clock.setNowMs(ms(at(2024, 1, 15, 23, 59, 30)));
    BoardDateTimeSheet* sheet = open(DateTimePickerType::datetime, at(2024, 1, 15, 12, 0));
    auto* header = sheet->findChild<BoardDateTimeHeader*>();
    EXPECT_TRUE(header->todayButton()->isSelected());
    EXPECT_FALSE(header->tomorrowButton()->isSelected());
    QTest::mouseClick(header->tomorrowButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->date(), at(2024, 1, 16, 23, 59, 30));
    EXPECT_TRUE(header->tomorrowButton()->isSelected());
    EXPECT_EQ(wheelView(sheet, DateType::hour)->items().at(wheelView(sheet, DateType::hour)->selectedIndex()),
              23)
        << "the time wheels show the value";
    // Midnight passes: the flags follow the value, not the clock.
    clock.setNowMs(ms(at(2024, 1, 16, 0, 0, 5)));
    EXPECT_TRUE(header->tomorrowButton()->isSelected());
    QTest::mouseClick(header->todayButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->date(), at(2024, 1, 16, 0, 0, 5));
    EXPECT_TRUE(header->todayButton()->isSelected());
    EXPECT_FALSE(header->tomorrowButton()->isSelected());
}

TEST_F(SheetTest, OnTheLastDayNoTomorrowAndNowOnTimeSheets) {
    clock.setNowMs(ms(at(2050, 12, 31, 10, 0)));
    BoardDateTimeSheet* sheet = open(DateTimePickerType::date, at(2050, 12, 30));
    auto* header = sheet->findChild<BoardDateTimeHeader*>();
    EXPECT_NE(header->todayButton(), nullptr);
    EXPECT_EQ(header->tomorrowButton(), nullptr);
    QTest::mouseClick(header->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return outcome->done; }, 1000));

    clock.setNowMs(ms(at(2024, 6, 1, 18, 25, 9)));
    BoardDateTimeSheet* time = open(DateTimePickerType::time, at(2024, 5, 1, 7, 0));
    auto* timeHeader = time->findChild<BoardDateTimeHeader*>();
    EXPECT_EQ(timeHeader->calendarButton(), nullptr);
    ASSERT_NE(timeHeader->nowButton(), nullptr);
    QTest::mouseClick(timeHeader->nowButton(), Qt::LeftButton);
    QTest::mouseClick(timeHeader->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return outcome->done; }, 1000));
    EXPECT_EQ(outcome->value, at(2024, 6, 1, 18, 25, 9));
}

TEST_F(SheetTest, Width799IsStandardAnd800IsWide) {
    host->resize(799, 760);
    BoardDateTimeSheet* sheet = open(DateTimePickerType::date, at(2024, 3, 5));
    EXPECT_FALSE(sheet->content()->isWide());
    EXPECT_NE(qobject_cast<PickerCalendarStandardWidget*>(sheet->content()->layoutView()), nullptr);
    EXPECT_EQ(wheelView(sheet, DateType::day)->wheelCount(), 5);
    host->resize(800, 760);
    QApplication::processEvents();
    EXPECT_TRUE(sheet->content()->isWide());
    auto* wide = qobject_cast<PickerCalendarWideWidget*>(sheet->content()->layoutView());
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(sheet->height(), 476);
    EXPECT_EQ(wheelView(sheet, DateType::day)->wheelCount(), 7);
    EXPECT_NE(wide->calendarView(), nullptr);
    EXPECT_FALSE(wide->keyboardOverlay()->isVisible()) << "no keyboard on a desktop";
    EXPECT_FALSE(wide->header()->calendarButton()) << "the wide calendar is always shown";
}

TEST_F(SheetTest, KeyboardBarAppearsOnlyWithAnInjectedKeyboard) {
    BoardDateTimeSheet* sheet = open(DateTimePickerType::datetime, at(2024, 3, 5, 10, 20));
    auto* layout = sheet->content()->layoutView();
    EXPECT_EQ(layout->keyboardMenuHeight(), 0);
    EXPECT_FALSE(layout->keyboardMenuView()->isVisible());
    sheet->setKeyboardInset(86);
    EXPECT_EQ(layout->keyboardMenuHeight(), 24);
    EXPECT_TRUE(layout->keyboardMenuView()->isVisible());
    // Focus moves between the number fields without wrapping.
    ItemWidget* year = wheelView(sheet, DateType::year);
    ItemWidget* minute = wheelView(sheet, DateType::minute);
    typeInto(year, QStringLiteral("2024"));
    layout->moveFocus(false);
    EXPECT_TRUE(year->field()->hasFocus());
    layout->moveFocus(true);
    EXPECT_TRUE(wheelView(sheet, DateType::month)->field()->hasFocus());
    typeInto(minute, QStringLiteral("20"));
    layout->moveFocus(true);
    EXPECT_TRUE(minute->field()->hasFocus());
}

// ---------------------------------------------------------------------------------------------
// Screenshots in both themes.

TEST_F(SheetTest, Screenshots) {
    for (Brightness b : {Brightness::Light, Brightness::Dark}) {
        framework::applyTheme(framework::theme(b));
        const QString suffix = b == Brightness::Light ? QStringLiteral("_light") : QStringLiteral("_dark");
        host->resize(700, 760);
        QApplication::processEvents();
        BoardDateTimeSheet* sheet = open(DateTimePickerType::date, at(2024, 1, 15, 10, 20));
        test::saveScreenshot(*host, QStringLiteral("date_sheet_wheels") + suffix);
        EXPECT_EQ(test::textsWithoutGlyphs(host.get()), QStringList());
        QTest::mouseClick(sheet->findChild<BoardDateTimeHeader*>()->calendarButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->content()->calendarProgress() >= 1.0; }, 2000));
        QApplication::processEvents();
        test::saveScreenshot(*host, QStringLiteral("date_sheet_calendar") + suffix);
        framework::ModalOverlay::of(sheet)->dismiss();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();

        host->resize(1100, 760);
        QApplication::processEvents();
        sheet = open(DateTimePickerType::datetime, at(2024, 1, 15, 10, 20));
        test::saveScreenshot(*host, QStringLiteral("date_sheet_wide_datetime") + suffix);
        framework::ModalOverlay::of(sheet)->dismiss();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();

        host->resize(700, 760);
        QApplication::processEvents();
        sheet = open(DateTimePickerType::time, at(2024, 1, 15, 10, 20));
        test::saveScreenshot(*host, QStringLiteral("time_sheet") + suffix);
        framework::ModalOverlay::of(sheet)->dismiss();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    framework::applyTheme(framework::theme(Brightness::Light));
}

}  // namespace
}  // namespace qd::widgets
