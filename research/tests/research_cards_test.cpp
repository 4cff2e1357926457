#include "framework/models/account/user_info.h"
#include "framework/models/user_data/user_project.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "research/models/research_project.h"
#include "research/widgets/research_cards.h"
#include "testing/fixed_time_zone.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <memory>

namespace qd::research {
namespace {

QStringList buttonTexts(const ResearchListCard& card) {
    QStringList texts;
    for (QAbstractButton* button : card.buttons()) {
        texts << button->text();
    }
    return texts;
}

struct DutyCase {
    std::optional<int> dutyMode;
    const char* text;
    QColor color;
};

TEST(ResearchCards, TheFollowUpTagFollowsTheDutyMode) {
    for (const DutyCase& c : {DutyCase{std::nullopt, "开放随访", framework::Palette::green()},
                              DutyCase{0, "开放随访", framework::Palette::green()},
                              DutyCase{1, "主试随访", QColor::fromRgba(0xFF9C27B0)},
                              DutyCase{2, "未知", framework::Palette::grey()}}) {
        framework::UserProject project;
        project.name = QStringLiteral("研究");
        project.dutyMode = c.dutyMode;
        const std::unique_ptr<ResearchListCard> card(makeProjectCard(project, true, {}, {}));
        EXPECT_EQ(card->tagText(), c.text);
        EXPECT_EQ(card->tagColor(), c.color);
        ASSERT_NE(card->tag(), nullptr);
    }
}

TEST(ResearchCards, WithoutTheEditFlagOnlyDetailIsOffered) {
    framework::UserProject project;
    int edits = 0;
    int details = 0;
    const std::unique_ptr<ResearchListCard> editable(makeProjectCard(project, true, [&] { ++edits; }, [&] { ++details; }));
    EXPECT_EQ(buttonTexts(*editable), (QStringList{"编辑", "详情"}));
    editable->buttons().first()->click();
    EXPECT_EQ(edits, 1);
    const std::unique_ptr<ResearchListCard> readOnly(makeProjectCard(project, false, {}, [&] { ++details; }));
    EXPECT_EQ(buttonTexts(*readOnly), QStringList{"详情"});
    readOnly->buttons().first()->click();
    EXPECT_EQ(details, 1);
}

TEST(ResearchCards, AnAccountWithoutPhoneSaysSo) {
    framework::UserInfo user;
    user.nickName = QStringLiteral("张三");
    int added = 0;
    const std::unique_ptr<ResearchListCard> card(makeUserCard(user, [&] { ++added; }));
    EXPECT_EQ(card->subtitleLabel()->text(), "未绑定手机号");
    EXPECT_EQ(card->tag(), nullptr);
    EXPECT_EQ(buttonTexts(*card), QStringList{"添加"});
    card->buttons().first()->click();
    EXPECT_EQ(added, 1);
}

TEST(ResearchCards, AMemberWithoutCreationTimeShowsTheEpoch) {
    test::FixedTimeZone shanghai("Asia/Shanghai");
    ResearchMember member;
    member.userName = QStringLiteral("林研究员");
    member.phone = QStringLiteral("13800000001");
    const std::unique_ptr<ResearchListCard> card(makeMemberCard(member, {}));
    EXPECT_EQ(card->bandLabel()->text(), "1970-01-01 08:00");
    EXPECT_EQ(card->titleLabel()->text(), "林研究员");
    EXPECT_EQ(buttonTexts(*card), QStringList{"移除"});
}

}  // namespace
}  // namespace qd::research
