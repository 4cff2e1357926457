#include "widgets/date/board/utils/date_time_util.h"
#include "widgets/date/board/board_picker_item_option.h"
#include "widgets/date/board/options/board_option.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qd::widgets {
namespace {

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

QList<int> range(int first, int last) {
    QList<int> out;
    for (int v = first; v <= last; ++v) {
        out << v;
    }
    return out;
}

TEST(DateTimeUtil, LocalConstructionCarriesOverflowIntoTheNextUnit) {
    EXPECT_EQ(makeLocalDateTime(2023, 13, 1), at(2024, 1, 1));
    EXPECT_EQ(makeLocalDateTime(2024, 3, 0), at(2024, 2, 29));
    EXPECT_EQ(makeLocalDateTime(2024, 1, 32), at(2024, 2, 1));
    EXPECT_EQ(makeLocalDateTime(2024, 1, 31, 24, 60), at(2024, 2, 1, 1, 0));
    EXPECT_EQ(makeLocalDateTime(2024, 0, 1), at(2023, 12, 1));
}

struct ExistDayCase {
    int year, month, day;
    std::optional<int> expected;
};

TEST(DateTimeUtil, ExistDayGivesTheMonthsLastDayOnlyForDaysThatDoNotExist) {
    const ExistDayCase cases[] = {
        {2023, 2, 29, 28}, {2024, 2, 29, std::nullopt}, {2023, 4, 31, 30}, {2023, 12, 31, std::nullopt},
        {2100, 2, 29, 28}, {2000, 2, 29, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeUtil::existDay(c.year, c.month, c.day), c.expected)
            << c.year << '-' << c.month << '-' << c.day;
    }
}

TEST(DateTimeUtil, CalcMonthGivesTheFirstOfTheMonthNMonthsAway) {
    struct Case {
        QDateTime from;
        int n;
        QDateTime expected;
    };
    const Case cases[] = {
        {at(2024, 1, 31), 1, at(2024, 2, 1)},    {at(2024, 12, 15), 1, at(2025, 1, 1)},
        {at(2024, 12, 15), 12, at(2025, 12, 1)}, {at(2024, 3, 15), -2, at(2024, 1, 1)},
        {at(2024, 1, 15), -1, at(2023, 12, 1)},  {at(2024, 3, 15, 10, 30, 5), 0, at(2024, 3, 15, 10, 30, 5)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calcMonth(c.from, c.n), c.expected)
            << c.from.toString(Qt::ISODate).toStdString() << ' ' << c.n;
    }
}

TEST(DateTimeUtil, DayStepsDropOrKeepTheClockTime) {
    EXPECT_EQ(addDay(at(2024, 3, 1, 10, 30), -1), at(2024, 2, 29));
    EXPECT_EQ(addDay(at(2024, 12, 31, 23, 59), 1), at(2025, 1, 1));
    QDateTime withMs = at(2024, 2, 28, 9, 15, 42).addMSecs(123);
    EXPECT_EQ(addDayWithTime(withMs), at(2024, 2, 29, 9, 15, 42));
}

TEST(DateTimeUtil, ComparisonsAtTheSheetLimits) {
    const QDateTime& min = DateTimeUtil::defaultMinDate();
    const QDateTime& max = DateTimeUtil::defaultMaxDate();
    EXPECT_EQ(min, at(1970, 1, 1));
    EXPECT_EQ(max, at(2050, 12, 31, 23, 59, 59));
    EXPECT_TRUE(isMaximum(at(2050, 12, 31, 10), max, DateType::day));
    EXPECT_FALSE(isMaximum(at(2050, 12, 31, 10), max, DateType::hour));
    EXPECT_TRUE(isMinimum(at(1970, 1, 1), min, DateType::second));
    EXPECT_FALSE(isMinimum(at(1970, 1, 1, 0, 0, 1), min, DateType::second));
    EXPECT_TRUE(isMaximum(at(2050, 12, 1), max, DateType::month));
    EXPECT_FALSE(isMaximum(at(2050, 11, 30), max, DateType::month));

    EXPECT_FALSE(isWithinRange(min, min, max));
    EXPECT_FALSE(isWithinRange(max, min, max));
    EXPECT_TRUE(isWithinRange(at(2000, 1, 1), min, max));
    EXPECT_TRUE(isWithinRangeAndEqualsDate(at(1970, 1, 1, 0, 0), min, max));
    EXPECT_TRUE(isWithinRangeAndEqualsDate(at(2050, 12, 31, 23, 59, 59), min, max));
    EXPECT_FALSE(isWithinRangeAndEqualsDate(at(2051, 1, 1), min, max));
    EXPECT_TRUE(compareDate(at(2024, 5, 5, 1), at(2024, 5, 5, 23)));
    EXPECT_FALSE(compareDate(at(2024, 5, 5), at(2024, 5, 6)));
}

TEST(BoardDateTimeCommonResult, KindFollowsThePickerType) {
    const QDateTime v = at(2024, 5, 6, 7, 8);
    auto date = BoardDateTimeCommonResult::init(DateTimePickerType::date, v);
    auto time = BoardDateTimeCommonResult::init(DateTimePickerType::time, v);
    auto both = BoardDateTimeCommonResult::init(DateTimePickerType::datetime, v);
    ASSERT_NE(dynamic_cast<BoardDateResult*>(date.get()), nullptr);
    ASSERT_NE(dynamic_cast<BoardTimeResult*>(time.get()), nullptr);
    ASSERT_NE(dynamic_cast<BoardDateTimeResult*>(both.get()), nullptr);
    EXPECT_EQ(dynamic_cast<BoardDateResult*>(date.get())->day, 6);
    EXPECT_EQ(dynamic_cast<BoardTimeResult*>(time.get())->minute, 8);
    EXPECT_EQ(dynamic_cast<BoardDateTimeResult*>(both.get())->hour, 7);
}

struct MinMaxCase {
    const char* name;
    DateType type;
    QDateTime date;
    QList<int> expected;
};

TEST(BoardPickerItemOption, MinmaxListWithTheSheetLimits) {
    const QDateTime& min = DateTimeUtil::defaultMinDate();
    const QDateTime& max = DateTimeUtil::defaultMaxDate();
    const MinMaxCase cases[] = {
        {"years", DateType::year, at(2024, 2, 10), range(1970, 2050)},
        {"months", DateType::month, at(2024, 2, 10), range(1, 12)},
        {"leap February", DateType::day, at(2024, 2, 10), range(1, 29)},
        {"common February", DateType::day, at(2023, 2, 10), range(1, 28)},
        {"April", DateType::day, at(2023, 4, 1), range(1, 30)},
        {"hours on the last day", DateType::hour, at(2050, 12, 31, 5), range(0, 23)},
        {"minutes in the last hour", DateType::minute, at(2050, 12, 31, 23), range(0, 59)},
        {"seconds in the last minute", DateType::second, at(2050, 12, 31, 23, 59), range(0, 59)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BoardPickerItemOption::minmaxList(c.type, c.date, min, max), c.expected) << c.name;
    }
}

TEST(BoardPickerItemOption, MinmaxListNarrowsOnlyWhenTheLargerPartsReachTheLimit) {
    const QDateTime min = at(2024, 3, 10, 8, 30);
    const QDateTime max = at(2024, 5, 20, 18, 45);
    EXPECT_EQ(BoardPickerItemOption::minmaxList(DateType::month, at(2024, 4, 1), min, max), range(3, 5));
    EXPECT_EQ(BoardPickerItemOption::minmaxList(DateType::day, at(2024, 3, 15), min, max), range(10, 31));
    EXPECT_EQ(BoardPickerItemOption::minmaxList(DateType::day, at(2024, 4, 15), min, max), range(1, 30));
    EXPECT_EQ(BoardPickerItemOption::minmaxList(DateType::day, at(2024, 5, 15), min, max), range(1, 20));
    EXPECT_EQ(BoardPickerItemOption::minmaxList(DateType::hour, at(2024, 5, 20), min, max), range(0, 18));
    EXPECT_EQ(BoardPickerItemOption::minmaxList(DateType::minute, at(2024, 3, 10, 8), min, max),
              range(30, 59));
    EXPECT_TRUE(
        BoardPickerItemOption::minmaxList(DateType::year, at(2024, 1, 1), at(2025, 1, 1), at(2023, 1, 1))
            .isEmpty());
}

TEST(BoardPickerItemOption, UpdateStateKeepsFindsOrClampsTheSelection) {
    BoardPickerItemOption day = BoardPickerItemOption::init(DateType::day, at(2024, 1, 31));
    ASSERT_EQ(day.value(), 31);
    // The list shrinks to 29 days: 31 is beyond the end, the last entry is taken.
    day.updateList(at(2024, 2, 10));
    EXPECT_EQ(day.itemMap(), range(1, 29));
    EXPECT_EQ(day.value(), 29);
    // A value below the first entry selects index 0.
    BoardPickerItemOption month = BoardPickerItemOption::init(DateType::month, at(2024, 6, 1));
    month.updateState(0);
    EXPECT_EQ(month.selectedIndex(), 0);
    // A listed value is found.
    month.updateState(9);
    EXPECT_EQ(month.value(), 9);
    // An unlisted value above the end keeps a selection that is still inside the list.
    month.updateState(40);
    EXPECT_EQ(month.value(), 9);
}

TEST(BoardPickerItemOption, CalcDateReplacesItsPartAndClearsSeconds) {
    const QDateTime v = at(2024, 1, 31, 10, 20, 30).addMSecs(400);
    BoardPickerItemOption hour = BoardPickerItemOption::init(DateType::hour, v);
    hour.setSelectedIndex(*hour.getIndexFromValue(14));
    EXPECT_EQ(hour.calcDate(v), at(2024, 1, 31, 14, 20));
    BoardPickerItemOption minute = BoardPickerItemOption::init(DateType::minute, v);
    EXPECT_EQ(minute.calcDate(v), at(2024, 1, 31, 10, 20));
    // Without a new day the date constructor carries the 31st of a 30-day month over.
    BoardPickerItemOption month = BoardPickerItemOption::init(DateType::month, v);
    month.setSelectedIndex(*month.getIndexFromValue(4));
    EXPECT_EQ(month.calcDate(v), at(2024, 5, 1, 10, 20));
    EXPECT_EQ(month.calcDate(v, 30), at(2024, 4, 30, 10, 20));
}

TEST(BoardPickerItemOption, YearWheelCoversTheSheetsYearsAndTakesInAYearOutsideThem) {
    const BoardPickerItemOption plain = BoardPickerItemOption::year(at(2024, 6, 1));
    EXPECT_EQ(plain.itemMap(), range(1970, 2050));
    EXPECT_EQ(plain.value(), 2024);
    EXPECT_EQ(plain.minimumDate(), at(1970, 1, 1));
    EXPECT_EQ(plain.maximumDate(), at(2050, 12, 31, 23, 59));

    BoardPickerItemOption late = BoardPickerItemOption::year(at(2060, 3, 1));
    EXPECT_EQ(late.itemMap(), range(1970, 2060));
    EXPECT_EQ(late.value(), 2060);
    late.updateList(at(2060, 3, 1));
    EXPECT_EQ(late.value(), 2060);

    const BoardPickerItemOption early = BoardPickerItemOption::year(at(1960, 3, 1));
    EXPECT_EQ(early.itemMap().first(), 1960);
    EXPECT_EQ(early.itemMap().last(), 2050);
    EXPECT_EQ(early.value(), 1960);
}

TEST(BoardPickerItemOption, DayMapFollowsTheMonthAndClampsTheSelection) {
    BoardPickerItemOption day = BoardPickerItemOption::init(DateType::day, at(2024, 3, 31));
    day.updateDayMap(at(2024, 4, 1));
    EXPECT_EQ(day.itemMap(), range(1, 30));
    EXPECT_EQ(day.value(), 30);
    day.updateDayMap(at(2024, 5, 1));
    EXPECT_EQ(day.itemMap(), range(1, 31));
    EXPECT_EQ(day.value(), 30);
}

TEST(DateTimeUtil, ExistsMaxDateFollowsTheYearAndMonthWheels) {
    std::vector<std::shared_ptr<BoardPickerItemOption>> options;
    const QDateTime v = at(2024, 2, 29);
    for (DateType t : {DateType::year, DateType::month, DateType::day}) {
        options.push_back(std::make_shared<BoardPickerItemOption>(BoardPickerItemOption::init(t, v)));
    }
    EXPECT_EQ(DateTimeUtil::getExistsMaxDate(options, *options[0], 2023), 28);
    EXPECT_EQ(DateTimeUtil::getExistsMaxDate(options, *options[0], 2028), 29);
    EXPECT_EQ(DateTimeUtil::getExistsMaxDate(options, *options[1], 12), 31);
    EXPECT_EQ(DateTimeUtil::getExistsMaxDate(options, *options[1], 4), 30);
    EXPECT_EQ(DateTimeUtil::getExistsMaxDate(options, *options[2], 4), std::nullopt);
}

}  // namespace
}  // namespace qd::widgets
