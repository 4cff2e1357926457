// The groups tab of the project page: the column of group cards, the selected group's panel with its
// switch and edit button, and the content categories of its two resource flows.

#include "client/data/project_api.h"
#include "client/screens/project/project_detail_widget.h"
#include "client/screens/project/project_page_parts.h"
#include "client/stores/project_store.h"
#include "framework/core/application.h"
#include "framework/core/uncaught_error.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/buttons/buttons.h"
#include "framework/ui/widgets/cards/task_cards.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/containers/empty.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

namespace qd::client {

using framework::NavCategory;
using framework::TextLabel;
using research::ResearchGroup;
namespace Palette = framework::Palette;

namespace {

constexpr int kGroupColumnWidth = 240;

// A card that runs `onTap` when pressed.
class TapCard : public QWidget {
public:
    TapCard(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
            onTap_();
        }
    }

private:
    std::function<void()> onTap_;
};

framework::EmptyOptions noPadding() {
    framework::EmptyOptions options;
    options.padding = false;
    return options;
}

}  // namespace

QWidget* ProjectDetailWidget::buildTaskGroupList() {
    if (!groups_ || groups_->isEmpty()) {
        return new framework::Empty(QStringLiteral("暂无分组"), this);
    }
    auto* tab = new QWidget(this);
    auto* row = new QHBoxLayout(tab);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    auto* list = new QWidget;
    auto* cards = new QVBoxLayout(list);
    cards->setContentsMargins(4, 4, 8, 4);
    cards->setSpacing(10);
    for (const ResearchGroup& group : *groups_) {
        auto* card = new TapCard([this, group] { selectProjectGroup(group); }, list);
        card->setObjectName(QStringLiteral("groupCard"));
        auto* content = new QWidget;
        auto* lines = new QVBoxLayout(content);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        auto* name = new TextLabel(group.name, {{}, 15, 700, group.status == 1 ? Palette::green() : Palette::grey()}, content);
        name->setMaxLines(1);
        lines->addWidget(name);
        auto* description = new TextLabel(group.description.value_or(QString()),
                                          {{}, 13, 400, framework::inkColor(Palette::black54())}, content);
        description->setMaxLines(1);
        lines->addWidget(description);
        lines->addWidget(new TextLabel(group.startTimeStr() + QStringLiteral(" - ") + group.endTimeStr(),
                                       {{}, 12, 400, Palette::grey()}, content));
        framework::CommonContainer::Options box;
        box.selected = selectedGroup_ && selectedGroup_->id == group.id;
        box.margin = 4;
        auto* container = new framework::CommonContainer(content, -1, box, card);
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        cardColumn->addWidget(container);
        cards->addWidget(card);
    }
    cards->addStretch();
    QScrollArea* column = scrollingArea(list, tab, Qt::Vertical);
    column->setFixedWidth(kGroupColumnWidth);
    row->addWidget(column);
    if (selectedGroup_) {
        row->addWidget(buildGroupPanel(*selectedGroup_), 1);
    } else {
        row->addStretch(1);
    }
    return tab;
}

QWidget* ProjectDetailWidget::buildGroupPanel(const ResearchGroup& group) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("groupPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new TextLabel(group.name + QStringLiteral("（") + QString::number(group.id) + QStringLiteral("）"),
                                    {{}, 17, 700, framework::inkColor(Palette::black87())}, panel));
    if (group.autoNum) {
        header->addWidget(new TextLabel(QStringLiteral("编号前缀: ") + group.numPrefix.value_or(QString()),
                                        {{}, 12, 400, Palette::grey()}, panel));
    }
    header->addStretch();
    auto* enabled = new QCheckBox(QStringLiteral("启用"), panel);
    enabled->setObjectName(QStringLiteral("groupEnabled"));
    enabled->setChecked(group.status == 1);
    // The tick follows the server: a tap sends the change and the returned group redraws it.
    connect(enabled, &QCheckBox::clicked, this, [this, enabled, status = group.status] {
        enabled->setChecked(status == 1);
        toggleGroupStatus();
    });
    header->addWidget(enabled);
    const bool mayEdit = (services_.isAdminOrSuper && services_.isAdminOrSuper()) ||
                         (services_.hasPermission && services_.hasPermission(QStringLiteral("group:edit")));
    if (mayEdit) {
        auto* edit = new framework::IconTextButton(
            [this] { openEditGroup(); }, framework::appIcon(framework::AppIcon::edit, framework::AppColors::mainColor()),
            QStringLiteral("编辑分组"), compactButton(18), panel);
        edit->setObjectName(QStringLiteral("editGroup"));
        header->addWidget(edit);
    }
    column->addLayout(header);
    column->addWidget(new TextLabel(group.description.value_or(QString()),
                                    {{}, 14, 400, framework::inkColor(Palette::black54())}, panel));

    auto* tabs = new QTabBar(panel);
    tabs->setObjectName(QStringLiteral("categoryTabs"));
    tabs->setExpanding(false);
    tabs->addTab(services_.words.subject + QStringLiteral("者评"));
    tabs->addTab(services_.words.researcher + QStringLiteral("者评"));
    tabs->setCurrentIndex(categoryTabIndex_);
    column->addWidget(tabs);
    QWidget* subject = buildNavCategory(subjectCategories_);
    QWidget* research = buildNavCategory(researchCategories_);
    subject->setVisible(categoryTabIndex_ == 0);
    research->setVisible(categoryTabIndex_ != 0);
    column->addWidget(subject, 1);
    column->addWidget(research, 1);
    connect(tabs, &QTabBar::currentChanged, this, [this, subject, research](int index) {
        setCategoryTab(index);
        subject->setVisible(index == 0);
        research->setVisible(index != 0);
    });
    return panel;
}

QWidget* ProjectDetailWidget::buildNavCategory(const QList<NavCategory>& categories) {
    if (categories.isEmpty()) {
        return new framework::Empty(QStringLiteral("暂无数据"), this);
    }
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);
    const QIcon calendar =
        framework::svgIcon(framework::materialIconPath(QStringLiteral("calendar_month_outlined")),
                           framework::AppColors::mainColor());
    for (const NavCategory& category : categories) {
        auto* content = new QWidget;
        auto* lines = new QVBoxLayout(content);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(8);
        auto* title = new QHBoxLayout;
        title->setSpacing(8);
        title->addWidget(new framework::IconView(calendar, 20, content));
        title->addWidget(new TextLabel(category.text, {{}, 15, 600, framework::inkColor(Palette::black87())}, content), 1);
        lines->addLayout(title);
        lines->addWidget(thinDivider(content));
        if (category.list.isEmpty()) {
            lines->addWidget(new framework::Empty(QStringLiteral("暂无数据"), noPadding(), content));
        } else {
            auto* strip = new QWidget;
            auto* items = new QHBoxLayout(strip);
            items->setContentsMargins(0, 0, 0, 0);
            items->setSpacing(0);
            for (const framework::NavContentNodeData& node : category.list) {
                framework::NavContentItemCard::Params card;
                card.node = node;
                card.actionText = QStringLiteral("批量下发");
                // The batch distribution is offered on the schedule screen; here its button is off.
                card.showAction = false;
                card.width = 300;
                card.margin = 10;
                items->addWidget(new framework::NavContentItemCard(std::move(card), strip));
            }
            items->addStretch();
            lines->addWidget(scrollingArea(strip, content, Qt::Horizontal));
        }
        framework::CommonContainer::Options box;
        box.radius = 10;
        column->addWidget(new framework::CommonContainer(content, -1, box, list));
    }
    column->addStretch();
    return scrollingArea(list, this, Qt::Vertical);
}

void ProjectDetailWidget::toggleGroupStatus() {
    if (!selectedGroup_) {
        return;
    }
    const qint64 status = selectedGroup_->status == 0 ? 1 : 0;
    framework::detachTask(sendStatus(this, services_, selectedGroup_->id, status), QStringLiteral("the group status"));
}

QCoro::Task<> ProjectDetailWidget::sendStatus(QPointer<ProjectDetailWidget> self, Services services, qint64 groupId,
                                              qint64 status) {
    std::optional<ResearchGroup> changed;
    try {
        changed = co_await services.projectApi->changeResearchGroupStatus(groupId, status);
    } catch (...) {
        // Recorded by the client; nothing changes.
    }
    if (!changed || !self) {
        co_return;
    }
    self->selectedGroup_ = changed;
    self->redraw();
    self->refreshProjectDetail(false);
    if (services.projectStore) {
        reloadGroups(services.projectStore);
    }
    framework::Application::toast(QStringLiteral("设置成功"));
}

}  // namespace qd::client
