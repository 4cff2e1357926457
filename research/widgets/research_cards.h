#pragma once

#include "framework/models/account/user_info.h"
#include "framework/models/user_data/user_project.h"
#include "research/models/research_project.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace qd::framework {
class TagContainer;
class TextLabel;
}  // namespace qd::framework

namespace qd::research {

// The layout the three list cards share: the application logo beside a title (with an optional
// tag) and a grey subtitle; below, a band with a sideways-scrolling text and the buttons. Stateless:
// the page rebuilds a card from its record and handles the buttons' actions.
class ResearchListCard : public QWidget {
    Q_OBJECT

public:
    struct Button {
        QString text;
        std::function<void()> action;
    };
    struct Params {
        QString title;
        int titleLines = 0;  // 0: not limited
        QString tagText;     // empty: no tag
        QColor tagColor;
        QString subtitle;
        bool subtitleBox = false;  // a box 40 high
        QString bandText;
        QList<Button> buttons;
    };

    explicit ResearchListCard(Params params, QWidget* parent = nullptr);

    framework::TextLabel* titleLabel() const { return title_; }
    framework::TextLabel* subtitleLabel() const { return subtitle_; }
    framework::TextLabel* bandLabel() const { return band_; }
    // Null without a tag.
    framework::TagContainer* tag() const { return tag_; }
    const QString& tagText() const { return tagText_; }
    const QColor& tagColor() const { return tagColor_; }
    QList<QAbstractButton*> buttons() const { return buttons_; }

private:
    framework::TextLabel* title_;
    framework::TextLabel* subtitle_;
    framework::TextLabel* band_;
    framework::TagContainer* tag_ = nullptr;
    QString tagText_;
    QColor tagColor_;
    QList<QAbstractButton*> buttons_;
};

// The follow-up tag of a project by its duty mode (null reads as 0): 0 "开放随访" green, 1
// "主试随访" purple, anything else "未知" grey.
struct DutyModeTag {
    QString text;
    QColor color;
};
DutyModeTag dutyModeTag(std::optional<int> dutyMode);

// One research project of the project grid: "编辑" only with `editable`, "详情" always.
ResearchListCard* makeProjectCard(const framework::UserProject& project, bool editable, std::function<void()> onEdit,
                                  std::function<void()> onDetail, QWidget* parent = nullptr);
// One member of a project: name, phone, when added; "移除".
ResearchListCard* makeMemberCard(const ResearchMember& member, std::function<void()> onRemove,
                                 QWidget* parent = nullptr);
// One account that can join a project: nickname, phone or "未绑定手机号", when created; "添加".
ResearchListCard* makeUserCard(const framework::UserInfo& user, std::function<void()> onAdd,
                               QWidget* parent = nullptr);

}  // namespace qd::research
