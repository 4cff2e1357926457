// The members tab of the project page and the panel that adds members.

#include "client/data/project_api.h"
#include "client/screens/project/project_detail_widget.h"
#include "client/screens/project/project_page_parts.h"
#include "framework/core/application.h"
#include "framework/core/uncaught_error.h"
#include "framework/ui/widgets/containers/empty.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/inputs/text_editing_controller.h"
#include "framework/ui/widgets/layout/staggered_grid_layout.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "research/widgets/research_cards.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace qd::client {

using framework::TextLabel;
using framework::UserInfo;
using research::ResearchMember;
namespace Palette = framework::Palette;

namespace {

constexpr int kMaxColumnWidth = 300;
constexpr int kGridSpacing = 20;

}  // namespace

QList<UserInfo> ProjectDetailWidget::filteredCandidates() const {
    if (memberSearchText_.isEmpty()) {
        return candidates_;
    }
    QList<UserInfo> listed;
    for (const UserInfo& user : candidates_) {
        const QString phone = user.phoneNumber.value_or(QString());
        const QString shownPhone = phone.isEmpty() ? QStringLiteral("无") : phone;
        if (user.nickName.contains(memberSearchText_, Qt::CaseSensitive) ||
            shownPhone.contains(memberSearchText_, Qt::CaseSensitive)) {
            listed << user;
        }
    }
    return listed;
}

QWidget* ProjectDetailWidget::buildMembers() {
    if (members_.isEmpty()) {
        return new framework::Empty(QStringLiteral("暂无成员"), this);
    }
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("memberGrid"));
    auto* layout = new framework::StaggeredGridLayout(grid, kMaxColumnWidth, kGridSpacing);
    layout->setContentsMargins(4, 4, 4, 16);
    for (const ResearchMember& member : members_) {
        layout->addWidget(research::makeMemberCard(member, [this, member] { removeMember(member); }, grid));
    }
    return scrollingArea(grid, this, Qt::Vertical);
}

QWidget* ProjectDetailWidget::buildAddingMember() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("addingMember"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new TextLabel(QStringLiteral("新增") + services_.words.researchProjectName + QStringLiteral("成员"),
                                    {{}, 18, 700, framework::inkColor(Palette::black87())}, panel));
    header->addStretch();
    auto* search = new QLineEdit(panel);
    search->setObjectName(QStringLiteral("memberSearch"));
    search->setFixedWidth(260);
    search->setPlaceholderText(QStringLiteral("搜索科研成员姓名或手机号"));
    search->addAction(framework::svgIcon(framework::materialIconPath(QStringLiteral("search")), Palette::grey()),
                      QLineEdit::LeadingPosition);
    auto* clear = search->addAction(
        framework::svgIcon(framework::materialIconPath(QStringLiteral("cancel_outlined")), Palette::grey()),
        QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("clearSearch"));
    clear->setVisible(!memberSearchText_.isEmpty());
    search->setText(memberSearchController_->text());
    connect(search, &QLineEdit::textEdited, this, [this, clear](const QString& text) {
        clear->setVisible(!text.isEmpty());
        setMemberSearch(text);
    });
    connect(clear, &QAction::triggered, this, [this, search, clear] {
        search->clear();
        clear->setVisible(false);
        setMemberSearch(QString());
    });
    memberSearchEdit_ = search;
    header->addWidget(search);
    header->addWidget(panelCloseButton(panel, [this] { closePanel(); }));
    column->addLayout(header);
    column->addWidget(thinDivider(panel));
    candidateHolder_ = new QVBoxLayout;
    candidateHolder_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(candidateHolder_, 1);
    rebuildCandidateGrid();
    return panel;
}

void ProjectDetailWidget::rebuildCandidateGrid() {
    if (!candidateHolder_) {
        return;
    }
    if (candidateGrid_) {
        candidateHolder_->removeWidget(candidateGrid_);
        candidateGrid_->hide();
        candidateGrid_->deleteLater();
    }
    const QList<UserInfo> listed = filteredCandidates();
    if (listed.isEmpty()) {
        candidateGrid_ = new framework::Empty(
            QStringLiteral("暂无可添加的") + services_.words.researchProjectName + QStringLiteral("成员"), this);
    } else {
        auto* grid = new QWidget;
        grid->setObjectName(QStringLiteral("candidateGrid"));
        auto* layout = new framework::StaggeredGridLayout(grid, kMaxColumnWidth, kGridSpacing);
        layout->setContentsMargins(4, 4, 4, 16);
        for (const UserInfo& user : listed) {
            layout->addWidget(research::makeUserCard(user, [this, user] { addMember(user); }, grid));
        }
        candidateGrid_ = scrollingArea(grid, this, Qt::Vertical);
    }
    candidateHolder_->addWidget(candidateGrid_, 1);
}

void ProjectDetailWidget::setMemberSearch(const QString& text) {
    memberSearchController_->setText(text);
    memberSearchText_ = text;
    // Only the list changes: the search field keeps its focus and cursor.
    rebuildCandidateGrid();
}

void ProjectDetailWidget::removeMember(const ResearchMember& member) {
    framework::detachTask(confirmRemoval(this, member), QStringLiteral("removing a member"));
}

QCoro::Task<> ProjectDetailWidget::confirmRemoval(QPointer<ProjectDetailWidget> self, ResearchMember member) {
    framework::ConfirmOptions options;
    options.dialogType = framework::DialogType::warning;
    const std::optional<bool> confirmed = co_await framework::showConfirm(
        self, QStringLiteral("确定移除【") + member.userName + QStringLiteral("】吗?"), options);
    if (!self || confirmed != true) {
        co_return;
    }
    // The membership record goes, not the account.
    co_await sendRemoval(self, self->services_.projectApi, member.id);
}

QCoro::Task<> ProjectDetailWidget::sendRemoval(QPointer<ProjectDetailWidget> self, std::shared_ptr<ProjectApi> api,
                                               qint64 memberId) {
    bool removed = false;
    try {
        co_await api->deleteResearchMembers(memberId);
        removed = true;
    } catch (...) {
        // Recorded by the client; the lists stay.
    }
    if (!removed || !self) {
        co_return;
    }
    framework::Application::toast(QStringLiteral("移除成功"));
    self->refreshProjectMembers();
}

void ProjectDetailWidget::addMember(const UserInfo& user) {
    framework::detachTask(sendAddition(this, services_.projectApi, projectId_, user.userId),
                          QStringLiteral("adding a member"));
}

QCoro::Task<> ProjectDetailWidget::sendAddition(QPointer<ProjectDetailWidget> self, std::shared_ptr<ProjectApi> api,
                                                qint64 projectId, qint64 userId) {
    bool added = false;
    try {
        co_await api->addResearchMembers(projectId, userId);
        added = true;
    } catch (...) {
        // Recorded by the client; the lists stay.
    }
    if (!added || !self) {
        co_return;
    }
    framework::Application::toast(QStringLiteral("添加成功"));
    self->refreshProjectMembers();
}

}  // namespace qd::client
