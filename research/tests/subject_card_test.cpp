#include "research/widgets/subject_card.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/palette_colors.h"
#include "testing/fake_clock.h"
#include "testing/fixed_time_zone.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

namespace qd::research {
namespace {

namespace Palette = framework::Palette;

constexpr qint64 kDay = 86'400'000;
constexpr qint64 kHour = 3'600'000;

TEST(SubjectCard, NextVisitFollowsThePhases) {
    test::FixedTimeZone zone;
    test::FakeClock clock;  // 2024-01-15 17:00 in Shanghai
    const qint64 now = clock.nowMs();
    struct Case {
        const char* name;
        qint64 baseTime;
        std::optional<QString> phases;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"no enrolment", 0, std::nullopt, std::nullopt},
        {"enrolled this morning", now - 8 * kHour, std::nullopt, now - 8 * kHour},
        {"enrolled yesterday", now - kDay, std::nullopt, std::nullopt},
        {"ten days in", now - 10 * kDay, QStringLiteral("0W,1W,1M"), now - 10 * kDay + 28 * kDay},
        {"every phase passed", now - 40 * kDay, QStringLiteral("0W,1W,1M"), std::nullopt},
        {"empty text reads as 0W", now - 2 * kHour, QString(), now - 2 * kHour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QDateTime> visit = SubjectCard::nextVisit(c.baseTime, c.phases, now);
        ASSERT_EQ(visit.has_value(), c.expected.has_value());
        if (visit) {
            EXPECT_EQ(visit->toMSecsSinceEpoch(), *c.expected);
        }
    }
    // Just after local midnight, yesterday evening's enrolment is gone, this morning's stays.
    const qint64 midnight = QDateTime(QDate(2024, 1, 16), QTime(0, 0)).toMSecsSinceEpoch();
    clock.setNowMs(midnight + 60'000);
    EXPECT_FALSE(SubjectCard::nextVisit(midnight - kHour, std::nullopt, clock.nowMs()));
    EXPECT_TRUE(SubjectCard::nextVisit(midnight, std::nullopt, clock.nowMs()));
}

TEST(SubjectCard, ProgressColoursAndTags) {
    EXPECT_EQ(SubjectCard::progressColor(80), Palette::green());
    EXPECT_EQ(SubjectCard::progressColor(79), Palette::orange());
    EXPECT_EQ(SubjectCard::progressColor(50), Palette::orange());
    EXPECT_EQ(SubjectCard::progressColor(49), Palette::red());

    SubjectCard::Params p;
    p.subject.status = 1;
    p.subject.age = 15;
    p.subject.mainProgress = 90;
    p.subject.mainAverage = -1;
    p.subject.subProgress = 49;
    p.subject.subAverage = 3;
    const SubjectCardLook look = SubjectCard::lookOf(p, test::FakeClock::kDefaultStartMs, false);
    ASSERT_EQ(look.tags.size(), 3);  // no "Z" tag, "B", age and number
    EXPECT_EQ(look.tags[0].text, QStringLiteral("B 49% 3"));
    EXPECT_EQ(look.tags[0].color, Palette::red());
    EXPECT_EQ(look.tags[0].tooltip, QStringLiteral("被试进度：49%\n平均完成：3个"));
    EXPECT_EQ(look.tags[1].text, QStringLiteral("15岁"));
    EXPECT_EQ(look.tags[2].text, QStringLiteral("无编号"));
}

TEST(SubjectCard, DisabledSubjectsAndBindingsGoGrey) {
    const QColor main = framework::AppColors::mainColor();
    SubjectCard::Params p;
    p.subject.userId = 5;
    p.subject.clinicalId = 8;
    p.subject.status = 0;
    SubjectCardLook look = SubjectCard::lookOf(p, test::FakeClock::kDefaultStartMs, false);
    EXPECT_EQ(look.accountColor, Palette::grey());
    EXPECT_EQ(look.hospitalColor, Palette::grey());
    EXPECT_DOUBLE_EQ(look.logoOpacity, 0.2);
    EXPECT_EQ(look.nameColor, Palette::grey());
    EXPECT_EQ(look.buttonTextColor, Palette::grey());

    p.subject.status = 1;
    EXPECT_EQ(SubjectCard::lookOf(p, 0, false).accountColor, main);
    EXPECT_EQ(SubjectCard::lookOf(p, 0, false).hospitalColor, main);
    for (const std::optional<qint64> clinical :
         {std::optional<qint64>(), std::optional<qint64>(0), std::optional<qint64>(-3)}) {
        p.subject.clinicalId = clinical;
        EXPECT_EQ(SubjectCard::lookOf(p, 0, false).hospitalColor, Palette::grey());
    }
}

TEST(SubjectCard, FooterVisitCodeAndActivity) {
    test::FixedTimeZone zone;
    // The subject's activity maps are keyed by the real days.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    SubjectCard::Params p;
    p.subject.status = 1;
    p.subject.baseTime = 0;
    p.subject.reportActivity =
        QStringLiteral("{\"%1\":2,\"%2\":0}")
            .arg(models::UserSubject::dayKey(now), models::UserSubject::dayKey(now - kDay));
    SubjectCardLook look = SubjectCard::lookOf(p, now, true);
    EXPECT_TRUE(look.visitText.isEmpty());  // an empty space
    EXPECT_TRUE(look.codeText.isEmpty());
    ASSERT_EQ(look.reportDots.size(), 7);
    EXPECT_EQ(look.reportDots[6].diameter, 6);
    EXPECT_EQ(look.reportDots[6].color, Palette::green());
    EXPECT_EQ(look.reportDots[5].diameter, 4);
    EXPECT_EQ(look.reportDots[5].color, QColor(158, 158, 158, 100));

    p.subject.baseTime = now - 10 * kDay;
    p.phases = QStringLiteral("0W,1W,1M");
    EXPECT_EQ(SubjectCard::lookOf(p, now, true).visitText,
              QStringLiteral("下次随访 ") +
                  QDateTime::fromMSecsSinceEpoch(now + 18 * kDay).toString(QStringLiteral("MM-dd")));
    EXPECT_EQ(SubjectCard::lookOf(p, now, false).codeText, QStringLiteral("邀请码：无"));
    p.subject.code = QStringLiteral("K8Q2");
    EXPECT_EQ(SubjectCard::lookOf(p, now, false).codeText, QStringLiteral("邀请码：K8Q2"));
}

TEST(SubjectCard, ButtonRunsTheTapAndHiddenFooterHasNone) {
    int taps = 0;
    SubjectCard::Params p;
    p.subject.status = 1;
    p.actionText = QStringLiteral("详情");
    p.onTap = [&taps] { ++taps; };
    p.internal = false;
    SubjectCard card(p);
    ASSERT_NE(card.actionButton(), nullptr);
    card.actionButton()->click();
    EXPECT_EQ(taps, 1);
    p.hideFooter = true;
    SubjectCard compact(p);
    EXPECT_EQ(compact.actionButton(), nullptr);
}

}  // namespace
}  // namespace qd::research
