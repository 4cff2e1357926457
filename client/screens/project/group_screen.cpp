#include "client/screens/project/group_screen.h"

#include "client/data/group_task_api.h"
#include "client/data/project_api.h"
#include "client/logging.h"
#include "client/screens/project/project_page_parts.h"
#include "framework/core/application.h"
#include "framework/core/json.h"
#include "framework/core/uncaught_error.h"
#include "framework/ui/form/form_state.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/buttons/buttons.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/containers/empty.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/inputs/form_fields.h"
#include "framework/ui/widgets/inputs/text_editing_controller.h"
#include "framework/ui/widgets/layout/staggered_grid_layout.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace qd::client {

using framework::Json;
using framework::TextLabel;
using research::ResearchGroup;
namespace Palette = framework::Palette;

namespace {

QString typeTag(qint64 type) {
    switch (type) {
        case 2:
            return QStringLiteral("对话");
        case 3:
            return QStringLiteral("被试");
        default:
            return QStringLiteral("评分");
    }
}

QLabel* tag(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    const QColor main = framework::AppColors::mainColor();
    label->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 4px; padding: 1px 6px;"
                                        " color: %1; font-size: 12px; }")
                             .arg(framework::cssColor(main)));
    return label;
}

QToolButton* iconButton(const QString& icon, const QColor& color, std::function<void()> action,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(icon);
    button->setAutoRaise(true);
    button->setIcon(framework::svgIcon(framework::materialIconPath(icon), color));
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &QToolButton::clicked, button, [action] { action(); });
    return button;
}

}  // namespace

GroupScreen::GroupScreen(Services services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      groupNameController_(new framework::TextEditingController({}, this)),
      form_(new framework::FormState(this)) {
    setObjectName(QStringLiteral("GroupScreen"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    redraw();
    QMetaObject::invokeMethod(
        this, [this] { refreshGroups(true); }, Qt::QueuedConnection);
}

GroupScreen::~GroupScreen() = default;

// --- Loading --------------------------------------------------------------------------------------

void GroupScreen::refreshGroups(bool selectFirst) {
    framework::detachTask(loadGroups(this, services_.projectApi, selectFirst),
                          QStringLiteral("loading every group"));
}

QCoro::Task<> GroupScreen::loadGroups(QPointer<GroupScreen> self, std::shared_ptr<ProjectApi> api,
                                      bool selectFirst) {
    QList<ResearchGroup> list;
    try {
        list = co_await api->queryResearchGroups(-1);
    } catch (...) {
        co_return;  // recorded by the client; the list stays
    }
    if (!self) {
        co_return;
    }
    self->groups_ = std::move(list);
    self->redraw();
    if (selectFirst && !self->groups_.isEmpty()) {
        self->selectTaskGroup(self->groups_.first());
    }
}

void GroupScreen::selectTaskGroup(const ResearchGroup& group) {
    selectedGroup_ = group;
    groupNameController_->setText(group.name);
    taskItems_.clear();
    redraw();
    if (services_.taskApi) {
        framework::detachTask(loadItems(this, services_.taskApi, group.id),
                              QStringLiteral("loading the task items"));
    }
}

QCoro::Task<> GroupScreen::loadItems(QPointer<GroupScreen> self, std::shared_ptr<GroupTaskApi> api,
                                     qint64 groupId) {
    QList<models::TaskBoard> items;
    try {
        items = co_await api->queryTaskBoards(groupId);
    } catch (...) {
        co_return;
    }
    // A late reply for a group no longer shown is dropped.
    if (self && self->selectedGroup_ && self->selectedGroup_->id == groupId) {
        self->taskItems_ = std::move(items);
        self->redraw();
    }
}

// --- Group changes -------------------------------------------------------------------------------

void GroupScreen::toggleStatus() {
    if (!selectedGroup_) {
        return;
    }
    const qint64 status = selectedGroup_->status == 0 ? 1 : 0;
    framework::detachTask(
        change(this, services_.projectApi->changeResearchGroupStatus(selectedGroup_->id, status), true,
               QStringLiteral("设置成功")),
        QStringLiteral("switching the group"));
}

void GroupScreen::makeDefault() {
    if (!selectedGroup_) {
        return;
    }
    framework::detachTask(change(this, services_.projectApi->changeResearchGroupDefault(selectedGroup_->id),
                                 false, QStringLiteral("设置成功")),
                          QStringLiteral("making the group the default"));
}

void GroupScreen::setEditingName(bool editing) {
    isEditingName_ = editing;
    redraw();
}

void GroupScreen::saveName() {
    if (!selectedGroup_) {
        return;
    }
    framework::detachTask(
        change(this, services_.projectApi->changeGroupName(selectedGroup_->id, groupNameController_->text()),
               true, QStringLiteral("修改成功")),
        QStringLiteral("renaming the group"));
}

QCoro::Task<> GroupScreen::change(QPointer<GroupScreen> self, QCoro::Task<ResearchGroup> call,
                                  bool refreshStore, QString toast) {
    std::optional<ResearchGroup> group;
    try {
        group = co_await std::move(call);
    } catch (...) {
        co_return;  // recorded by the client; nothing changes
    }
    if (self) {
        self->changed(*group, refreshStore, toast);
    }
}

void GroupScreen::changed(const ResearchGroup& group, bool refreshStore, const QString& toast) {
    selectedGroup_ = group;
    isEditingName_ = false;
    redraw();
    refreshGroups(false);
    if (refreshStore && services_.projectStore) {
        reloadGroups(services_.projectStore);
    }
    framework::Application::toast(toast);
}

// --- Task items ----------------------------------------------------------------------------------

void GroupScreen::preDelete(const models::TaskBoard& item) {
    framework::detachTask(confirmDelete(this, item.id), QStringLiteral("deleting a task item"));
}

QCoro::Task<> GroupScreen::confirmDelete(QPointer<GroupScreen> self, qint64 id) {
    framework::ConfirmOptions options;
    options.dialogType = framework::DialogType::error;
    options.confirmButtonText = QStringLiteral("删除");
    const std::optional<bool> answer =
        co_await framework::showConfirm(self, QStringLiteral("是否删除？"), options);
    if (answer && *answer && self) {
        self->deleteItem(id);
    }
}

void GroupScreen::deleteItem(qint64 id) {
    framework::detachTask(removeItem(this, services_.taskApi, id), QStringLiteral("deleting a task item"));
}

QCoro::Task<> GroupScreen::removeItem(QPointer<GroupScreen> self, std::shared_ptr<GroupTaskApi> api,
                                      qint64 id) {
    try {
        co_await api->deleteTaskBoard(id);
    } catch (...) {
        co_return;
    }
    if (self) {
        self->taskItems_.removeIf([id](const models::TaskBoard& item) { return item.id == id; });
        self->redraw();
        framework::Application::toast(QStringLiteral("删除成功"));
    }
}

// --- Adding form ---------------------------------------------------------------------------------

void GroupScreen::toggleAdding() {
    isAdding_ = !isAdding_;
    typed_.clear();
    form_->reset();
    formExtras_.clear();
    startDateText_.clear();
    endDateText_.clear();
    redraw();
}

void GroupScreen::applyPickedDate(bool start, const QDate& date) {
    const QDateTime midnight = date.startOfDay();
    typed_ = form_->instantValue();
    formExtras_.insert(start ? QStringLiteral("startTime") : QStringLiteral("endTime"),
                       midnight.toMSecsSinceEpoch());
    (start ? startDateText_ : endDateText_) = midnight.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    redraw();
}

void GroupScreen::pickDate(bool start) {
    const QDate first(2024, 1, 1);
    const QDate last(2030, 1, 1);
    const QDate today = services_.today ? services_.today() : QDate::currentDate();
    QDialog dialog(this);
    dialog.setWindowTitle(start ? QStringLiteral("开始时间") : QStringLiteral("截止时间"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setDateRange(first, last);
    // Today outside the range opens on the nearest end of it.
    calendar->setSelectedDate(std::clamp(today, first, last));
    layout->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() == QDialog::Accepted) {
        applyPickedDate(start, calendar->selectedDate());
    }
}

void GroupScreen::submit() {
    if (submitting_) {
        return;
    }
    if (!form_->saveAndValidate()) {
        return;
    }
    const QVariantMap& values = form_->value();
    Json request = Json::object();
    request["name"] = framework::toStdString(values.value(QStringLiteral("name")).toString());
    request["description"] = framework::toStdString(values.value(QStringLiteral("description")).toString());
    request["scope"] = values.value(QStringLiteral("scope")).toLongLong();
    request["type"] = values.value(QStringLiteral("type")).toLongLong();
    for (const char* key : {"startTime", "endTime"}) {
        if (formExtras_.contains(QLatin1String(key))) {
            request[key] = formExtras_.value(QLatin1String(key)).toLongLong();
        }
    }
    const QString json = framework::toQString(request.dump());
    qCDebug(lcClient).noquote() << QStringLiteral("新增任务分组 ") + json;
    submitting_ = true;
    if (submitButton_) {
        // One request at a time: a second press before the reply would create the group twice.
        submitButton_->setEnabled(false);
    }
    framework::detachTask(create(this, services_.projectApi, json), QStringLiteral("creating a task group"));
}

QCoro::Task<> GroupScreen::create(QPointer<GroupScreen> self, std::shared_ptr<ProjectApi> api, QString json) {
    bool saved = false;
    try {
        co_await api->createResearchGroup(json);
        saved = true;
    } catch (...) {
    }
    if (!self) {
        co_return;
    }
    self->submitting_ = false;
    if (!saved) {
        if (self->submitButton_) {
            self->submitButton_->setEnabled(true);
        }
        co_return;
    }
    self->isAdding_ = false;
    self->redraw();
    framework::Application::toast(QStringLiteral("新增成功"));
}

// --- Views ----------------------------------------------------------------------------------------

void GroupScreen::redraw() {
    for (QWidget* old : {appBar_, body_}) {
        if (old) {
            old->hide();
            column_->removeWidget(old);
            old->deleteLater();
        }
    }
    submitButton_ = nullptr;
    appBar_ = buildAppBar();
    column_->addWidget(appBar_);
    body_ = isAdding_ ? buildAdding() : buildTaskGroupList();
    column_->addWidget(body_, 1);
    emit redrawn();
}

QWidget* GroupScreen::buildAppBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->addWidget(new TextLabel(QStringLiteral("科研分组"),
                                 {{}, 18, 700, framework::inkColor(Palette::black87())}, bar),
                   1);
    const QIcon add = framework::svgIcon(framework::materialIconPath(QStringLiteral("add")),
                                         framework::AppColors::mainColor());
    row->addWidget(new framework::IconTextButton([this] { toggleAdding(); }, add, QStringLiteral("新增分组"),
                                                 compactButton(), bar));
    return bar;
}

QWidget* GroupScreen::buildTaskGroupList() {
    if (groups_.isEmpty()) {
        return new framework::Empty(QStringLiteral("暂无分组"), this);
    }
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(16, 0, 16, 16);
    row->setSpacing(12);

    auto* list = new QWidget;
    auto* cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 8, 0);
    cards->setSpacing(5);
    for (const ResearchGroup& group : groups_) {
        auto* content = new QWidget;
        auto* lines = new QVBoxLayout(content);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        lines->addWidget(new TextLabel(
            group.name, {{}, 18, 700, group.status == 1 ? QColor(0x2e, 0x9d, 0x4f) : Palette::grey()},
            content));
        auto* description = new TextLabel(group.description.value_or(QString()),
                                          {{}, 13, 400, framework::inkColor(Palette::black87())}, content);
        description->setElide(true);
        lines->addWidget(description);
        auto* tags = new QHBoxLayout;
        tags->setSpacing(6);
        tags->addWidget(tag(typeTag(group.type), content));
        tags->addWidget(tag(group.scope == 2 ? QStringLiteral("指定") : QStringLiteral("全部"), content));
        tags->addStretch();
        lines->addLayout(tags);
        lines->addWidget(new TextLabel(group.startTimeStr() + QStringLiteral(" - ") + group.endTimeStr(),
                                       {{}, 12, 400, Palette::grey()}, content));
        framework::CommonContainer::Options options;
        // The mark follows the group by its id: after a change the selection holds the backend's
        // copy, not an element of the reloaded list.
        options.selected = selectedGroup_ && selectedGroup_->id == group.id;
        auto* card = new framework::CommonContainer(content, -1, options, list);
        card->setObjectName(QStringLiteral("group_") + QString::number(group.id));
        card->setCursor(Qt::PointingHandCursor);
        auto* press = new QToolButton(card);
        press->setObjectName(QStringLiteral("selectGroup"));
        press->setAutoRaise(true);
        press->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
        press->setGeometry(0, 0, 2000, 2000);
        connect(press, &QToolButton::clicked, this, [this, group] { selectTaskGroup(group); });
        cards->addWidget(card);
    }
    cards->addStretch();
    auto* side = scrollingArea(list, holder, Qt::Vertical);
    side->setFixedWidth(300);
    row->addWidget(side);
    row->addWidget(new framework::CommonContainer(buildSelected(), -1, holder), 1);
    return holder;
}

QWidget* GroupScreen::buildSelected() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("selectedGroup"));
    if (!selectedGroup_) {
        return panel;
    }
    const ResearchGroup& group = *selectedGroup_;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    if (isEditingName_) {
        auto* edit = new QLineEdit(groupNameController_->text(), panel);
        edit->setObjectName(QStringLiteral("groupName"));
        edit->setPlaceholderText(QStringLiteral("输入分组名称"));
        connect(edit, &QLineEdit::textChanged, groupNameController_,
                &framework::TextEditingController::setText);
        header->addWidget(edit, 1);
        header->addWidget(iconButton(
            QStringLiteral("save"), framework::AppColors::mainColor(), [this] { saveName(); }, panel));
        header->addWidget(iconButton(
            QStringLiteral("cancel_outlined"), Palette::grey(), [this] { setEditingName(false); }, panel));
    } else {
        header->addWidget(
            new TextLabel(group.name, {{}, 20, 700, framework::inkColor(Palette::black87())}, panel));
        header->addWidget(iconButton(
            QStringLiteral("edit"), framework::AppColors::mainColor(), [this] { setEditingName(true); },
            panel));
        header->addStretch();
    }
    auto* enabled = new QCheckBox(QStringLiteral("启用"), panel);
    enabled->setObjectName(QStringLiteral("enabled"));
    enabled->setChecked(group.status == 1);
    connect(enabled, &QCheckBox::clicked, this, [this] { toggleStatus(); });
    header->addWidget(enabled);
    auto* selected = new QCheckBox(QStringLiteral("默认分组"), panel);
    selected->setObjectName(QStringLiteral("default"));
    selected->setChecked(group.selected);
    connect(selected, &QCheckBox::clicked, this, [this] { makeDefault(); });
    header->addWidget(selected);
    column->addLayout(header);
    if (group.description) {
        column->addWidget(
            new TextLabel(*group.description, {{}, 14, 400, framework::inkColor(Palette::black87())}, panel));
    }
    column->addWidget(thinDivider(panel));
    if (!taskItems_.isEmpty()) {
        auto* grid = new QWidget;
        auto* layout = new framework::StaggeredGridLayout(grid, 350, 20);
        layout->setContentsMargins(0, 0, 0, 0);
        for (const models::TaskBoard& item : taskItems_) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("taskItem"));
            auto* lines = new QVBoxLayout(content);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(4);
            auto* title =
                new TextLabel(QString::number(item.id) + QStringLiteral(". ") + item.code + u' ' + item.name,
                              {{}, 18, 700, framework::inkColor(Palette::black87())}, content);
            title->setElide(true);
            lines->addWidget(title);
            lines->addWidget(new TextLabel(QString::number(item.tableId) + u'.' + item.empi,
                                           {{}, 13, 400, Palette::grey()}, content));
            auto* bottom = new QHBoxLayout;
            bottom->addWidget(new TextLabel(item.createTimeStr(), {{}, 12, 400, Palette::grey()}, content));
            bottom->addStretch();
            QColor red = Palette::red();
            red.setAlphaF(0.5);
            bottom->addWidget(iconButton(
                QStringLiteral("delete_outline"), red, [this, item] { preDelete(item); }, content));
            lines->addLayout(bottom);
            layout->addWidget(new framework::CommonContainer(content, -1, grid));
        }
        column->addWidget(scrollingArea(grid, panel, Qt::Vertical), 1);
    } else {
        column->addStretch();
    }
    return panel;
}

QWidget* GroupScreen::buildAdding() {
    auto* content = new QWidget;
    QVBoxLayout* column =
        formPanelColumn(content, QStringLiteral("addingGroup"),
                        new TextLabel(QStringLiteral("新增任务分组"),
                                      {{}, 20, 700, framework::AppColors::mainColor()}, content),
                        [this] {
                            isAdding_ = false;
                            redraw();
                        });
    column->addWidget(thinDivider(content));

    framework::FormTextFieldParams name;
    name.name = QStringLiteral("name");
    name.label = QStringLiteral("名称");
    name.minLength = 2;
    name.maxLength = 20;
    name.initialValue = typed_.value(QStringLiteral("name"), QString());
    column->addWidget(new framework::FormTextField(form_, name, content));
    framework::FormTextFieldParams description;
    description.name = QStringLiteral("description");
    description.label = QStringLiteral("描述");
    description.minLength = 2;
    description.maxLength = 500;
    description.maxLines = 5;
    description.minLines = 5;
    description.initialValue = typed_.value(QStringLiteral("description"), QString());
    column->addWidget(new framework::FormTextField(form_, description, content));
    // Both radio groups start without a choice.
    column->addWidget(new framework::FormRadioGroup(form_, QStringLiteral("scope"), QStringLiteral("范围"),
                                                    typed_.value(QStringLiteral("scope"), QString()),
                                                    {{1, QStringLiteral("全部")}}, content));
    column->addWidget(new framework::FormRadioGroup(
        form_, QStringLiteral("type"), QStringLiteral("类型"),
        typed_.value(QStringLiteral("type"), QString()),
        {{1, QStringLiteral("评分")}, {2, QStringLiteral("对话")}, {3, QStringLiteral("被试")}}, content));
    const framework::TextStyle dateStyle{{}, 14, 400, framework::inkColor(Palette::black87())};
    for (const bool start : {true, false}) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(new TextLabel(start ? QStringLiteral("开始时间") : QStringLiteral("截止时间"),
                                     dateStyle, content));
        row->addWidget(new TextLabel(start ? startDateText_ : endDateText_, dateStyle, content));
        row->addStretch();
        row->addWidget(new framework::IconTextButton(
            [this, start] { pickDate(start); },
            framework::svgIcon(framework::materialIconPath(QStringLiteral("calendar_month_outlined")),
                               framework::AppColors::mainColor()),
            QStringLiteral("选择时间"), compactButton(18), content));
        column->addLayout(row);
    }
    auto* submitButton = new framework::TextElevatedButton(
        QStringLiteral("新增"), [this] { submit(); }, 0, content);
    submitButton->setObjectName(QStringLiteral("submitGroup"));
    submitButton->setEnabled(!submitting_);
    submitButton_ = submitButton;
    column->addWidget(submitButton);
    column->addStretch();

    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(16, 16, 16, 16);
    auto* card = new framework::CommonContainer(scrollingArea(content, nullptr, Qt::Vertical), -1, holder);
    card->setMaximumWidth(800);
    row->addStretch();
    row->addWidget(card, 100);
    row->addStretch();
    return holder;
}

}  // namespace qd::client
