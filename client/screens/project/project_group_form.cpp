// The group form of the project page: creating a group in the project or changing the selected one.

#include "client/data/project_api.h"
#include "client/logging.h"
#include "client/screens/project/project_detail_widget.h"
#include "client/screens/project/project_page_parts.h"
#include "client/stores/project_store.h"
#include "framework/core/application.h"
#include "framework/core/json.h"
#include "framework/core/uncaught_error.h"
#include "framework/models/common/time_format.h"
#include "framework/ui/form/form_state.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/buttons/buttons.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/inputs/form_fields.h"
#include "framework/ui/widgets/inputs/tag_input.h"
#include "framework/ui/widgets/inputs/text_editing_controller.h"
#include "framework/ui/widgets/inputs/text_field.h"
#include "framework/ui/widgets/layout/flow_layout.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "framework/utils/date_util.h"
#include "models/research/research_phases.h"
#include "widgets/date/date_range_picker_dialog.h"
#include "widgets/date/picker/date_range_picker_widget.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qd::client {

using framework::Json;
using framework::TextLabel;
using research::ResearchGroup;
namespace Palette = framework::Palette;

namespace {

QString dayText(qint64 ms) {
    return framework::formatLocalTime(ms, QStringLiteral("yy年MM月dd日"));
}

QWidget* label(const QString& text, bool required, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    if (required) {
        layout->addWidget(new TextLabel(QStringLiteral("*"), {{}, 14, 400, Palette::red()}, row));
    }
    layout->addWidget(new TextLabel(text, {{}, 14, 500, framework::inkColor(Palette::black87())}, row));
    layout->addStretch();
    return row;
}

// A row of radio buttons; `onChoose` hears the value of the one chosen.
template <class T>
QWidget* radioRow(const QString& title, const QList<std::pair<QString, T>>& options, T current,
                  std::function<void(T)> onChoose, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(new TextLabel(title, {{}, 14, 500, framework::inkColor(Palette::black87())}, row));
    auto* group = new QButtonGroup(row);
    for (const auto& [text, value] : options) {
        auto* button = new QRadioButton(text, row);
        button->setChecked(value == current);
        group->addButton(button);
        QObject::connect(button, &QRadioButton::clicked, row, [onChoose, value] { onChoose(value); });
        layout->addWidget(button);
    }
    layout->addStretch();
    return row;
}

}  // namespace

void ProjectDetailWidget::openEditGroup() {
    if (!selectedGroup_) {
        return;
    }
    const ResearchGroup& g = *selectedGroup_;
    subjectTagList_.clear();
    qCDebug(lcClient).noquote() << "分组信息 " + g.toString();
    groupNameController_->setText(g.name);
    groupDescriptionController_->setText(g.description.value_or(QString()));
    startDateText_ = g.startTimeStr();
    endDateText_ = g.endTimeStr();
    showHealthyChoice_ = int(g.showHealthy);
    numPrefixController_->setText(g.numPrefix.value_or(QString()));
    autoNumChoice_ = g.autoNum;
    pushWithMsgChoice_ = int(g.pushWithMsg);
    phaseCodes_ = models::ResearchPhases::parse(g.phases);
    if (!g.subjectTags.isEmpty()) {
        // Empty parts are kept: they are the group's own tags.
        subjectTagList_ = g.subjectTags.split(u',');
    }
    delete tagController_;
    tagController_ = new framework::TagController(subjectTagList_, this);
    subjectNavChoice_ = selectedSubjectNavId_;
    researchNavChoice_ = selectedResearchNavId_;
    formExtras_.clear();
    isEditingGroup_ = true;
    redraw();
}

void ProjectDetailWidget::togglePhase(const QString& code) {
    if (phaseCodes_.contains(code)) {
        phaseCodes_.removeAll(code);
    } else {
        phaseCodes_.append(code);
    }
    redraw();
}

void ProjectDetailWidget::setShowHealthyChoice(int value) {
    showHealthyChoice_ = value;
    redraw();
}

void ProjectDetailWidget::setAutoNumChoice(bool value) {
    autoNumChoice_ = value;
    redraw();
}

void ProjectDetailWidget::setPushWithMsgChoice(int value) {
    pushWithMsgChoice_ = value;
    redraw();
}

void ProjectDetailWidget::setNavChoice(bool subjectSide, qint64 id) {
    (subjectSide ? subjectNavChoice_ : researchNavChoice_) = id;
}

QWidget* ProjectDetailWidget::buildNavChoice(const QList<models::SimpleConfig>& options, qint64 startValue,
                                             bool subjectSide) {
    auto* box = new QComboBox(this);
    box->setObjectName(subjectSide ? QStringLiteral("subjectNavId") : QStringLiteral("researchNavId"));
    for (const models::SimpleConfig& option : options) {
        box->addItem(option.name, option.id);
    }
    int start = box->findData(startValue);
    if (start < 0 && startValue > 0) {
        // A resource the option list does not (yet) hold stays chosen rather than turning into "无":
        // saving before the list arrives must not take the group's resource away.
        box->addItem(QStringLiteral("#") + QString::number(startValue), startValue);
        start = box->count() - 1;
    }
    box->setCurrentIndex(std::max(start, 0));
    setNavChoice(subjectSide, box->currentData().toLongLong());
    connect(box, &QComboBox::currentIndexChanged, this,
            [this, box, subjectSide] { setNavChoice(subjectSide, box->currentData().toLongLong()); });
    return box;
}

QWidget* ProjectDetailWidget::buildTagView() {
    if (!tagController_) {
        tagController_ = new framework::TagController(subjectTagList_, this);
    }
    return new framework::TagInput(tagController_, this);
}

QWidget* ProjectDetailWidget::buildAddingGroup() {
    const bool editing = isEditingGroup_;
    const Words& words = services_.words;
    auto* content = new QWidget;
    QVBoxLayout* column = formPanelColumn(
        content, QStringLiteral("groupForm"),
        new TextLabel(editing ? QStringLiteral("修改项目分组") : QStringLiteral("新增项目分组"),
                      {{}, 18, 700, framework::inkColor(Palette::black87())}, content),
        [this] { closePanel(); });
    addNameAndDescription(form_, column, groupNameController_, groupDescriptionController_, content);
    framework::FormTextFieldParams prefix;
    prefix.name = QStringLiteral("numPrefix");
    prefix.label = QStringLiteral("编号前缀（可选）");
    prefix.hint = QStringLiteral("如：MDD0001_");
    prefix.maxLength = 50;
    prefix.maxLines = 5;
    prefix.controller = numPrefixController_;
    column->addWidget(new framework::FormTextField(form_, prefix, content));
    column->addWidget(radioRow<bool>(
        QStringLiteral("是否自动生成编号"),
        {{QStringLiteral("自动生成"), true}, {QStringLiteral("人工填写"), false}}, autoNumChoice_,
        [this](bool v) { setAutoNumChoice(v); }, content));
    column->addWidget(thinDivider(content));

    column->addWidget(label(words.subject + QStringLiteral("自评资源"), true, content));
    column->addWidget(buildNavChoice(subjectNavOptions_, subjectNavChoice_, true));
    column->addWidget(label(words.subject + QStringLiteral("标签"), true, content));
    column->addWidget(buildTagView());
    column->addWidget(label(words.researcher + QStringLiteral("他评资源"), true, content));
    column->addWidget(buildNavChoice(researchNavOptions_, researchNavChoice_, false));
    column->addWidget(radioRow<int>(
        words.subject + QStringLiteral("端是否显示【健康】页面"),
        {{QStringLiteral("显示"), 1}, {QStringLiteral("隐藏"), 0}}, showHealthyChoice_,
        [this](int v) { setShowHealthyChoice(v); }, content));
    column->addWidget(radioRow<int>(
        QStringLiteral("下发任务时是否发送短信"),
        {{QStringLiteral("不发送"), 0}, {QStringLiteral("发送"), 1}}, pushWithMsgChoice_,
        [this](int v) { setPushWithMsgChoice(v); }, content));

    if (services_.isInternal && services_.isInternal()) {
        auto* phaseTitle = new QHBoxLayout;
        phaseTitle->addWidget(label(QStringLiteral("随访阶段（可多选）"), true, content));
        phaseTitle->addWidget(
            new TextLabel(QStringLiteral("0W=入组当天，1W=入组第7天，1M=第4周，1Y=第52周，以此类推"),
                          {{}, 12, 400, Palette::grey()}, content),
            1);
        column->addLayout(phaseTitle);
        auto* chips = new QWidget(content);
        chips->setObjectName(QStringLiteral("phaseChips"));
        auto* flow = new framework::FlowLayout(chips, 8, 8);
        const QColor main = framework::AppColors::mainColor();
        // A chosen chip is filled in the main colour, the others outlined.
        chips->setStyleSheet(
            QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 15px; padding: 4px 16px; "
                           "min-height: 20px;"
                           " background: transparent; color: %2; font-size: 14px; }"
                           "QPushButton:checked { background: %3; border-color: %3; color: white; }")
                .arg(framework::cssColor(framework::inkColor(QColor(0, 0, 0, 60))),
                     framework::cssColor(framework::inkColor(Palette::black87())),
                     framework::cssColor(main)));
        for (const QString& code : phaseChoices()) {
            auto* chip = new QPushButton(code, chips);
            chip->setObjectName(QStringLiteral("phase_") + code);
            chip->setCheckable(true);
            chip->setChecked(phaseCodes_.contains(code));
            chip->setCursor(Qt::PointingHandCursor);
            connect(chip, &QPushButton::clicked, this, [this, code] { togglePhase(code); });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }

    auto* dates = new QHBoxLayout;
    dates->setSpacing(12);
    const framework::TextStyle dateStyle{{}, 14, 400, framework::inkColor(Palette::black87())};
    dates->addWidget(new TextLabel(QStringLiteral("开始时间") + startDateText_, dateStyle, content));
    dates->addWidget(new TextLabel(QStringLiteral("截止时间") + endDateText_, dateStyle, content));
    dates->addStretch();
    auto* pick = new framework::IconTextButton(
        [this] { pickDateRange(); },
        framework::svgIcon(framework::materialIconPath(QStringLiteral("calendar_month_outlined")),
                           framework::AppColors::mainColor()),
        QStringLiteral("选择时间"), compactButton(18), content);
    dates->addWidget(pick);
    column->addLayout(dates);
    column->addWidget(thinDivider(content));

    auto* submit = new framework::TextElevatedButton(
        editing ? QStringLiteral("修改") : QStringLiteral("新增"), [this] { submitGroup(); }, 0, content);
    submit->setObjectName(QStringLiteral("submitGroup"));
    // One request at a time: a second press before the reply would send the group twice.
    submit->setEnabled(!submitting_);
    submitButton_ = submit;
    column->addWidget(submit);
    column->addStretch();

    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    return area;
}

std::optional<widgets::DateRange> ProjectDetailWidget::initialDateRange() const {
    if (!projectDetail_ || !selectedGroup_ || !selectedGroup_->startTime || !selectedGroup_->endTime) {
        return std::nullopt;
    }
    const qint64 projectStart = projectDetail_->startTime;
    const qint64 projectEnd = projectDetail_->endTime;
    const qint64 start = std::max(projectStart, *selectedGroup_->startTime);
    qint64 end = std::min(*selectedGroup_->endTime, projectEnd);
    if (end < projectStart) {
        end = projectStart;
    }
    return widgets::DateRange(QDateTime::fromMSecsSinceEpoch(start), QDateTime::fromMSecsSinceEpoch(end));
}

void ProjectDetailWidget::pickDateRange() {
    framework::detachTask(pickRange(this), QStringLiteral("the group's date range"));
}

QCoro::Task<> ProjectDetailWidget::pickRange(QPointer<ProjectDetailWidget> self) {
    const std::optional<widgets::DateRange> initial = self->initialDateRange();
    const std::optional<widgets::DateRange> picked =
        co_await pickProjectRange(self, *self->services_.clock, initial, 3660);
    if (picked && self) {
        self->applyPickedRange(*picked);
    }
}

void ProjectDetailWidget::applyPickedRange(const widgets::DateRange& range) {
    qint64 start = framework::getSomeDayStart(range.start);
    qint64 end = framework::getSomeDayEnd(range.end);
    // The calendar offers the project's days only: a range reaching outside is cut to them.
    if (projectDetail_) {
        const qint64 projectStart =
            framework::getSomeDayStart(QDateTime::fromMSecsSinceEpoch(projectDetail_->startTime));
        const qint64 projectEnd =
            framework::getSomeDayEnd(QDateTime::fromMSecsSinceEpoch(projectDetail_->endTime));
        start = std::clamp(start, projectStart, projectEnd);
        end = std::clamp(end, start, projectEnd);
    }
    formExtras_.insert(QStringLiteral("startTime"), start);
    formExtras_.insert(QStringLiteral("endTime"), end);
    startDateText_ = dayText(start);
    endDateText_ = dayText(end);
    redraw();
}

void ProjectDetailWidget::submitGroup() {
    if (submitting_ || !projectDetail_) {
        return;
    }
    if (!form_->saveAndValidate()) {
        // The first faulty field takes the focus.
        for (auto* field : body_->findChildren<framework::FormTextField*>()) {
            if (!field->field()->errorText().isEmpty()) {
                field->input()->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        return;
    }
    formExtras_.insert(QStringLiteral("scope"), 1);
    formExtras_.insert(QStringLiteral("type"), 3);
    formExtras_.insert(QStringLiteral("projectId"), projectDetail_->id);
    if (!tagController_ || !tagController_->hasTags()) {
        framework::Application::toast(QStringLiteral("请输入") + services_.words.subject +
                                      QStringLiteral("标签"));
        return;
    }
    if (phaseCodes_.isEmpty()) {
        framework::Application::toast(QStringLiteral("请选择随访阶段"));
        return;
    }
    const bool editing = isEditingGroup_;
    if (editing && selectedGroup_) {
        formExtras_.insert(QStringLiteral("id"), selectedGroup_->id);
    }
    const QVariantMap& values = form_->value();
    Json request = Json::object();
    request["name"] = framework::toStdString(values.value(QStringLiteral("name")).toString());
    request["description"] = framework::toStdString(values.value(QStringLiteral("description")).toString());
    request["numPrefix"] = framework::toStdString(values.value(QStringLiteral("numPrefix")).toString());
    request["subjectNavId"] = subjectNavChoice_;
    request["researchNavId"] = researchNavChoice_;
    for (const char* key : {"startTime", "endTime", "scope", "type", "projectId", "id"}) {
        const QString name = QLatin1String(key);
        if (formExtras_.contains(name)) {
            request[key] = formExtras_.value(name).toLongLong();
        }
    }
    Json tags = Json::array();
    for (const QString& tag : tagController_->tags()) {
        tags.push_back(framework::toStdString(tag));
    }
    request["subjectTags"] = tags;
    request["researchTags"] =
        Json::array({framework::toStdString(services_.words.researcher + QStringLiteral("标签"))});
    request["showHealthy"] = showHealthyChoice_;
    request["pushWithMsg"] = pushWithMsgChoice_;
    request["autoNum"] = autoNumChoice_;
    request["phases"] = framework::toStdString(phasesToSend(phaseCodes_));
    const QString json = framework::toQString(request.dump());
    qCDebug(lcClient).noquote() << (editing ? QStringLiteral("修改提交的内容 ")
                                            : QStringLiteral("新增提交的内容 ")) +
                                       json;
    submitting_ = true;
    if (submitButton_) {
        submitButton_->setEnabled(false);
    }
    framework::detachTask(sendGroup(this, services_, json, editing), QStringLiteral("saving the group"));
}

QCoro::Task<> ProjectDetailWidget::sendGroup(QPointer<ProjectDetailWidget> self, Services services,
                                             QString json, bool editing) {
    std::optional<ResearchGroup> saved;
    try {
        if (editing) {
            saved = co_await services.projectApi->updateResearchGroup(json);
        } else {
            saved = co_await services.projectApi->createResearchGroup(json);
        }
    } catch (...) {
        // Recorded by the client; the form stays open with everything as typed.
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
    self->isEditingGroup_ = false;
    self->redraw();
    framework::Application::toast(editing ? QStringLiteral("修改成功") : QStringLiteral("新增成功"));
    self->refreshProjectDetail(true);
    if (services.projectStore) {
        reloadGroups(services.projectStore);
    }
}

}  // namespace qd::client
