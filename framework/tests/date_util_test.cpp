#include "framework/utils/date_util.h"
#include "framework/core/errors.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace qd::framework {
namespace {

QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

qint64 localMs(int y, int mo, int d, int h = 0, int mi = 0) {
    return local(y, mo, d, h, mi).toMSecsSinceEpoch();
}

qint64 utcMs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC).toMSecsSinceEpoch();
}

TEST(DateFormat, TextsOfTheFormatters) {
    struct Case {
        const char* name;
        QString actual;
        QString expected;
    };
    const Case cases[] = {
        {"time of 0", formatTime(0), "/"},
        {"negative time", formatTime(-5), "/"},
        {"empty default", formatTime(0, QString()), ""},
        {"time", formatTime(localMs(2025, 3, 7, 9, 5)), "2025-03-07 09:05"},
        {"time with pattern", formatTime(localMs(2025, 3, 7, 9, 5), "/", "yy/MM/dd"), "25/03/07"},
        {"date", formatDate(local(2025, 3, 7, 23, 59)), "2025-03-07 23:59"},
        {"range neither set", formatTimeRange(0, 0), "/ - /"},
        {"range start only", formatTimeRange(localMs(2025, 3, 7, 8, 0), 0), "25-03-07 08:00 - /"},
        {"range end only", formatTimeRange(-1, localMs(2025, 3, 7, 8, 0)), "/ - 25-03-07 08:00"},
        {"range one day", formatTimeRange(localMs(2025, 3, 7, 8, 0), localMs(2025, 3, 7, 17, 30)),
         "25-03-07 08:00-17:30"},
        {"range over midnight", formatTimeRange(localMs(2025, 3, 7, 23, 59), localMs(2025, 3, 8, 0, 1)),
         "25-03-07 23:59 - 25-03-08 00:01"},
        {"date range", formatDateRange(local(2025, 3, 7), local(2025, 12, 1)),
         "2025年03月07日 - 2025年12月01日"},
        {"date range open end", formatDateRange(local(2025, 3, 7), std::nullopt), "/ - /"},
        {"month and day keep the space", formatMMDD(localMs(2025, 3, 7, 14, 0)), "03-07 "},
        {"125 minutes", formatMinutes(125), "2时5分"},
        {"59 minutes", formatMinutes(59), "0时59分"},
        {"whole hours", formatMinutes(120), "2时0分"},
        {"local date of a local text", formatLocalDate("2025-03-07T10:30:00"), "2025-03-07 10:30"},
        {"local date keeps the UTC clock of Z", formatLocalDate("2025-03-07T23:45:10.123Z"),
         "2025-03-07 23:45"},
        {"offset texts are shown in UTC", formatLocalDate("2025-03-08T01:00:00+08:00"), "2025-03-07 17:00"},
        {"space separator", formatLocalDate("2025-03-07 10:30"), "2025-03-07 10:30"},
        {"day of a date-only text", formatLocalTime("2025-03-07"), "2025-03-07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
    EXPECT_EQ(formatTimeOfDay(QTime(7, 5)), std::optional<QString>("07:05"));
    EXPECT_EQ(formatTimeOfDay(std::nullopt), std::nullopt);
}

TEST(DateFormat, UnreadableDateTextsFail) {
    for (const char* text : {"", "yesterday", "2025-13-01", "2025-02-30T10:00", "2025-03-07T25:00"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(formatLocalDate(text), Error);
    }
}

TEST(DateFormat, TimeNowIsAMinuteStamp) {
    const QString stamp = timeNow();
    static const QRegularExpression digits(QStringLiteral("\\A\\d{12}\\z"));
    EXPECT_TRUE(digits.match(stamp).hasMatch()) << stamp.toStdString();
    EXPECT_TRUE(stamp.startsWith(QDate::currentDate().toString(QStringLiteral("yyyy"))));
}

TEST(DateFormat, MillisecondsOfTheDayDropSeconds) {
    constexpr qint64 halfPastEight = 8 * 3600000 + 30 * 60000;
    EXPECT_EQ(millSec2TimeOfDay(0), QTime(0, 0));
    EXPECT_EQ(millSec2TimeOfDay(halfPastEight), QTime(8, 30));
    EXPECT_EQ(millSec2TimeOfDay(halfPastEight + 59999), QTime(8, 30));
    EXPECT_EQ(millSec2TimeOfDay(halfPastEight + 60000), QTime(8, 31));
    EXPECT_EQ(millSec2TimeOfDay(86400000 - 1), QTime(23, 59));
}

TEST(DateCompare, CountsDaysInUtcPlusEight) {
    struct Case {
        const char* name;
        qint64 from;
        qint64 to;
        qint64 days;
    };
    const Case cases[] = {
        {"either side of 16:00 UTC", utcMs(2025, 3, 7, 15, 59, 59, 999), utcMs(2025, 3, 7, 16, 0), 1},
        {"00:00 and 23:59 of one UTC+8 day", utcMs(2025, 3, 6, 16, 0), utcMs(2025, 3, 7, 15, 59), 0},
        {"a later day", utcMs(2025, 3, 1, 4, 0), utcMs(2025, 3, 11, 3, 0), 10},
        {"an earlier day", utcMs(2025, 3, 7, 16, 30), utcMs(2025, 3, 5, 0, 0), -3},
        {"same instant", utcMs(2025, 3, 7), utcMs(2025, 3, 7), 0},
        {"over a year end", utcMs(2024, 12, 31, 15, 59), utcMs(2024, 12, 31, 16, 0), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dateCompare(c.from, c.to), c.days);
    }
}

TEST(CalculateAge, CountsTheNewYearFromTheBirthdayOn) {
    struct Case {
        const char* name;
        const char* birth;
        QDate today;
        int age;
    };
    const Case cases[] = {
        {"on the birthday", "1990-06-15", QDate(2025, 6, 15), 35},
        {"the day before", "1990-06-15", QDate(2025, 6, 14), 34},
        {"an earlier month", "1990-06-15", QDate(2025, 5, 30), 34},
        {"a later month", "1990-06-15", QDate(2025, 7, 1), 35},
        {"with a clock time", "2000-01-01T08:00:00", QDate(2025, 1, 1), 25},
        {"leap-day birthday before 1 March", "2004-02-29", QDate(2025, 2, 28), 20},
        {"born today", "2025-06-15", QDate(2025, 6, 15), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(calculateAge(c.birth, c.today), c.age);
    }
    EXPECT_THROW(calculateAge("unknown"), Error);
}

TEST(DayBoundaries, StartsEndsAndEvenings) {
    const QDateTime d = local(2025, 3, 7, 14, 25, 10);
    EXPECT_EQ(getSomeDayStart(d), localMs(2025, 3, 7));
    EXPECT_EQ(getSomeDayEnd(d), localMs(2025, 3, 8) - 1);
    EXPECT_EQ(getSomeDayEnd(d) + 1, getSomeDayStart(local(2025, 3, 8, 9, 0)));
    EXPECT_EQ(getSomeDayEvening(d), localMs(2025, 3, 7, 18, 0));
    EXPECT_EQ(getYesterdayEvening(d), getSomeDayEvening(d) - 86400000);
}

TEST(DayBoundaries, WeeksAndMonths) {
    struct Case {
        const char* name;
        QDateTime actual;
        QDateTime expected;
    };
    const Case cases[] = {
        {"week start of a Sunday", getWeekStart(local(2025, 3, 9, 10, 15)), local(2025, 3, 3, 10, 15)},
        {"week start of a Monday", getWeekStart(local(2025, 3, 3, 7, 0)), local(2025, 3, 3, 7, 0)},
        {"week start of a Wednesday", getWeekStart(local(2025, 3, 5, 7, 0)), local(2025, 3, 3, 7, 0)},
        {"week end of a Monday", getWeekEnd(local(2025, 3, 3, 7, 0)), local(2025, 3, 9, 7, 0)},
        {"week end of a Sunday", getWeekEnd(local(2025, 3, 9, 7, 0)), local(2025, 3, 9, 7, 0)},
        {"month start", getMonthStart(local(2025, 3, 17, 7, 0)), local(2025, 3, 1)},
        {"month end in a leap February", getMonthEnd(local(2024, 2, 10, 7, 0)), local(2024, 2, 29)},
        {"month end on the last day", getMonthEnd(local(2024, 2, 29, 23, 0)), local(2024, 2, 29)},
        {"month end in December", getMonthEnd(local(2024, 12, 5)), local(2024, 12, 31)},
        {"month end in April", getMonthEnd(local(2025, 4, 1)), local(2025, 4, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(UsageDays, SevenKeysTodayFirstInTheMapAndLastInTheList) {
    const QDateTime now = local(2025, 3, 3, 12, 0);
    const auto map = buildUsageMap(now);
    ASSERT_EQ(map.size(), 7);
    EXPECT_EQ(map.first(), (QPair<QString, int>("250303", 0)));
    EXPECT_EQ(map[2].first, "250301");
    EXPECT_EQ(map[3].first, "250228");
    EXPECT_EQ(map.last().first, "250225");
    EXPECT_EQ(buildUsageList(now),
              QStringList({"250225", "250226", "250227", "250228", "250301", "250302", "250303"}));
    // The year is not padded: 2005 gives a single digit.
    EXPECT_EQ(buildUsageList(local(2005, 1, 2, 12, 0)).last(), "50102");
    EXPECT_EQ(buildUsageList(local(2005, 1, 2, 12, 0)).first(), "41227");
}

}  // namespace
}  // namespace qd::framework
