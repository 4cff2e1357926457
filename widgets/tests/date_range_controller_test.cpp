#include "widgets/controller/date_range_controller.h"
#include "framework/utils/date_util.h"
#include "testing/fake_clock.h"
#include "widgets/date/picker/date_range.h"
#include "widgets/date/picker/range_picker_controller.h"
#include "widgets/tests/local_zone.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qd::widgets {
namespace {

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
}

TEST(DateRange, EqualOnCalendarDaysWhateverTheTimeOfDay) {
    const DateRange a(at(2024, 5, 1, 8), at(2024, 5, 7, 9));
    const DateRange b(at(2024, 5, 1, 23), at(2024, 5, 7, 0));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, DateRange(at(2024, 5, 2), at(2024, 5, 7)));
    EXPECT_EQ(a.toString(), QStringLiteral("01/05/2024 - 07/05/2024"));
    // An object of another kind never equals a range.
    EXPECT_NE(QVariant::fromValue(a), QVariant(QStringLiteral("01/05/2024 - 07/05/2024")));
}

TEST(DateRangeController, NewPeriodEndsNowAndStepsBackAndForthByTheDaysItShows) {
    test::FakeClock clock;
    DateRangeController controller(clock);
    const QDateTime now = clock.now();
    EXPECT_EQ(controller.end(), now);
    EXPECT_EQ(controller.start().msecsTo(controller.end()), 7LL * 24 * 3600 * 1000);

    QSignalSpy spy(&controller, &DateRangeController::changed);
    controller.changeDateRange(true);
    EXPECT_EQ(spy.count(), 0) << "the period reaches into today";
    EXPECT_EQ(controller.end(), now);

    const DateRange before = controller.dateRange();
    controller.changeDateRange(false);
    EXPECT_EQ(spy.count(), 1);
    // Eight calendar days are shown (the 8th to the 15th), so the step is 8 days.
    EXPECT_EQ(controller.end(), now.addDays(-8));
    controller.changeDateRange(true);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(controller.start(), before.start);
    EXPECT_EQ(controller.end(), before.end);
}

struct StepCase {
    const char* name;
    QDateTime start, end;
    bool forward;
    QDateTime expectedStart, expectedEnd;
    bool notifies;
};

TEST(DateRangeController, StepTable) {
    // The fake clock stands at 2024-01-15 (09:00 UTC).
    const StepCase cases[] = {
        {"a picked week moves by seven days, pages do not overlap", at(2024, 1, 1), at(2024, 1, 7), false,
         at(2023, 12, 25), at(2023, 12, 31), true},
        {"forward from a week in the past", at(2024, 1, 1), at(2024, 1, 7), true, at(2024, 1, 8),
         at(2024, 1, 14), true},
        {"a period ending at today's midnight still moves forward", at(2024, 1, 9), at(2024, 1, 15), true,
         at(2024, 1, 16), at(2024, 1, 22), true},
        {"one day moves by one day", at(2024, 1, 10), at(2024, 1, 10), true, at(2024, 1, 11), at(2024, 1, 11),
         true},
        {"one day backwards", at(2024, 1, 10), at(2024, 1, 10), false, at(2024, 1, 9), at(2024, 1, 9), true},
        {"times of day are kept", at(2024, 1, 1, 8, 30), at(2024, 1, 3, 17, 45), false,
         at(2023, 12, 29, 8, 30), at(2023, 12, 31, 17, 45), true},
        {"blocked: ends after today's midnight", at(2024, 1, 10), at(2024, 1, 15, 0, 1), true,
         at(2024, 1, 10), at(2024, 1, 15, 0, 1), false},
    };
    for (const auto& c : cases) {
        test::FakeClock clock;
        DateRangeController controller(clock);
        controller.setDate(c.start, c.end);
        QSignalSpy spy(&controller, &DateRangeController::changed);
        controller.changeDateRange(c.forward);
        EXPECT_EQ(controller.start(), c.expectedStart) << c.name;
        EXPECT_EQ(controller.end(), c.expectedEnd) << c.name;
        EXPECT_EQ(spy.count(), c.notifies ? 1 : 0) << c.name;
    }
}

TEST(DateRangeController, DaylightSavingDoesNotShiftAMidnight) {
    const test::LocalZone berlin("Europe/Berlin");
    test::FakeClock clock(QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::LocalTime).toMSecsSinceEpoch());
    DateRangeController controller(clock);
    // Spring forward on 31 March: a three-day period before it moves across the change.
    controller.setDate(at(2024, 3, 28), at(2024, 3, 30));
    controller.changeDateRange(true);
    EXPECT_EQ(controller.start(), at(2024, 3, 31));
    EXPECT_EQ(controller.end(), at(2024, 4, 2));
    EXPECT_EQ(controller.end().time(), QTime(0, 0));
    // Fall back on 27 October, going backwards across it.
    controller.setDate(at(2024, 10, 28), at(2024, 11, 3));
    controller.changeDateRange(false);
    EXPECT_EQ(controller.start(), at(2024, 10, 21));
    EXPECT_EQ(controller.end(), at(2024, 10, 27));
    EXPECT_EQ(controller.start().time(), QTime(0, 0));
    // The forward block compares with Berlin's midnight.
    controller.setDate(at(2024, 5, 26), at(2024, 6, 1));
    controller.changeDateRange(true);
    EXPECT_EQ(controller.start(), at(2024, 6, 2));
}

// Range picker selection as a table of taps from a complete 10th–20th May range.
struct TapCase {
    const char* name;
    QList<int> taps;  // days of May 2024
    std::optional<std::pair<int, int>> start_end;
    QList<std::optional<std::pair<int, int>>> reports;
};

TEST(RangePickerController, StateMachineTable) {
    const auto may = [](int d) { return at(2024, 5, d); };
    using Pair = std::pair<int, int>;
    const TapCase cases[] = {
        {"first tap starts a new selection silently", {25}, std::nullopt, {}},
        {"second tap completes it", {25, 28}, Pair{25, 28}, {Pair{25, 28}}},
        {"a tap before the start moves the start back", {25, 22}, std::nullopt, {}},
        {"then the end completes", {25, 22, 26}, Pair{22, 26}, {Pair{22, 26}}},
        {"the start day again makes a one-day range", {10, 10}, Pair{10, 10}, {Pair{10, 10}}},
        {"a third tap begins anew", {25, 28, 1}, std::nullopt, {Pair{25, 28}}},
    };
    for (const auto& c : cases) {
        test::FakeClock clock;
        QList<std::optional<Pair>> reports;
        RangePickerController controller(
            DateRange(may(10), may(20)), 3, 31,
            [&reports](const std::optional<DateRange>& r) {
                reports << (r ? std::optional<Pair>(Pair{r->start.date().day(), r->end.date().day()})
                              : std::nullopt);
            },
            clock);
        for (int d : c.taps) {
            controller.onDateChanged(may(d));
        }
        const auto range = controller.dateRange();
        ASSERT_EQ(range.has_value(), c.start_end.has_value()) << c.name;
        if (range) {
            EXPECT_EQ(range->start.date().day(), c.start_end->first) << c.name;
            EXPECT_EQ(range->end.date().day(), c.start_end->second) << c.name;
        }
        EXPECT_EQ(reports, c.reports) << c.name;
    }
}

TEST(RangePickerController, EmptySelectionReportsTheFirstTapAsOneDay) {
    test::FakeClock clock;
    std::optional<DateRange> last;
    int calls = 0;
    RangePickerController controller(
        DateRange(at(2024, 5, 1), at(2024, 5, 2)), 1, 31,
        [&](const std::optional<DateRange>& r) {
            last = r;
            ++calls;
        },
        clock);
    controller.onDateRangeChangedExternally(std::nullopt);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(last.has_value());
    controller.onDateChanged(at(2024, 5, 9));
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(*last, DateRange(at(2024, 5, 9), at(2024, 5, 9)));
    EXPECT_FALSE(controller.dateRange().has_value()) << "the end is still open";
}

TEST(RangePickerController, LengthLimitsWhileChoosingTheEnd) {
    test::FakeClock clock;
    RangePickerController controller(DateRange(at(2024, 4, 1), at(2024, 4, 2)), 3, 31, {}, clock);
    // Complete: everything may be tapped.
    EXPECT_TRUE(controller.dateIsSelectable(at(2024, 4, 2)));
    controller.onDateChanged(at(2024, 5, 10));
    EXPECT_FALSE(controller.dateIsSelectable(at(2024, 5, 11))) << "two days are below the minimum";
    EXPECT_TRUE(controller.dateIsSelectable(at(2024, 5, 12)));
    EXPECT_TRUE(controller.dateIsSelectable(at(2024, 5, 10))) << "one day stays possible";
    EXPECT_TRUE(controller.dateIsSelectable(at(2024, 5, 1))) << "days before the start stay selectable";
    controller.onDateChanged(at(2024, 5, 1));
    EXPECT_TRUE(controller.dateIsSelectable(at(2024, 5, 31)));
    EXPECT_FALSE(controller.dateIsSelectable(at(2024, 6, 1)));
}

TEST(RangePickerController, DayModelsAndBlanksOfAMonth) {
    test::FakeClock clock;  // today is 15 January 2024
    RangePickerController controller(DateRange(at(2024, 1, 10), at(2024, 1, 12)), 1, 31, {}, clock);
    const QList<DayModel> days = controller.retrieveDatesForMonth(at(2024, 1, 20, 13));
    ASSERT_EQ(days.size(), 31);
    EXPECT_TRUE(days[9].isStart && days[9].isEndpoint && days[9].isInRange);
    EXPECT_TRUE(days[10].isInRange && !days[10].isEndpoint);
    EXPECT_TRUE(days[11].isEnd);
    EXPECT_FALSE(days[12].isInRange);
    EXPECT_TRUE(days[14].isToday);
    EXPECT_EQ(controller.retrieveDatesForMonth(at(2023, 2, 1)).size(), 28);
    EXPECT_EQ(RangePickerController::retrieveDeltaForMonth(at(2023, 10, 5)), 0);  // a Sunday
    EXPECT_EQ(RangePickerController::retrieveDeltaForMonth(at(2024, 6, 5)), 6);   // a Saturday
    EXPECT_EQ(RangePickerController::retrieveDeltaForMonth(at(2024, 1, 5)), 1);   // a Monday
}

TEST(CalendarWidgetController, MonthStepsAndUpdatesArriveAfterTheChange) {
    test::FakeClock clock;
    RangePickerController range(DateRange(at(2024, 1, 10), at(2024, 1, 12)), 1, 31, {}, clock);
    CalendarWidgetController calendar(range, at(2024, 1, 10));
    QSignalSpy spy(&calendar, &CalendarWidgetController::updated);
    calendar.previous();
    EXPECT_EQ(calendar.currentMonth().date(), QDate(2023, 12, 1));
    EXPECT_EQ(calendar.nextMonth().date(), QDate(2024, 1, 1));
    EXPECT_EQ(spy.count(), 0) << "delivered from the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
    calendar.setDateRange(DateRange(at(2024, 7, 3), at(2024, 7, 9)));
    EXPECT_EQ(calendar.currentMonth().date(), QDate(2024, 7, 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 3);
}

}  // namespace
}  // namespace qd::widgets
