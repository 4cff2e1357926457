#include "tessary/widgets/skill/skill_test_panel.h"

#include "framework/core/errors.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "tessary/core/routine/routine_services.h"
#include "tessary/core/tool/tool_confirmation.h"
#include "tessary/stores/permission_store.h"
#include "tessary/stores/resource_registry_store.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/retire_widget.h"
#include "tessary/widgets/debug/shared/debug_utils.h"
#include "tessary/widgets/skill/skill_panels.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace qd::tessary {

namespace {

bool isFlag(const QString& definition) {
    const QString d = definition.trimmed().toLower();
    return d == u"bool" || d == u"boolean";
}

QString originName(RoutineOrigin origin) {
    switch (origin) {
    case RoutineOrigin::user: return QStringLiteral("user");
    case RoutineOrigin::plugin: return QStringLiteral("plugin");
    case RoutineOrigin::system: break;
    }
    return QStringLiteral("system");
}

QStringList sortedNames(const AgenticRoutine& routine) {
    QStringList names = routine.parameters.keys();
    std::sort(names.begin(), names.end());
    return names;
}

QString describe(const std::exception& error) {
    if (const auto* own = dynamic_cast<const framework::Error*>(&error)) {
        return own->message();
    }
    return QString::fromUtf8(error.what());
}

}  // namespace

AgenticRoutine SkillTestPanel::synthesize(const SkillInfo& skill) {
    AgenticRoutine routine;
    routine.id = skill.name;
    routine.name = skill.name;
    routine.description = skill.description;
    routine.type = RoutineType::skill;
    routine.tools = skill.allowedTools;
    routine.source.origin = RoutineOrigin::user;
    return routine;
}

SkillTestPanel::SkillTestPanel(const QString& skillName, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("skillTestPanel"));
    auto& locator = framework::Locator::instance();
    if (locator.isReady<ResourceRegistryStore>()) {
        registryStore_ = locator.get<ResourceRegistryStore>();
    }
    if (registryStore_) {
        for (const SkillInfo& skill : registryStore_->skills().get()) {
            if (skill.name == skillName) {
                selected_ = skill;
                break;
            }
        }
    } else {
        SkillInfo placeholder;
        placeholder.name = skillName;
        selected_ = placeholder;
    }

    const auto& colors = kit::scheme();
    const QColor accent = skill_colours::accent();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.surface);
    setPalette(palette);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QWidget;
    header->setAutoFillBackground(true);
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Window,
                           colors.brightness == framework::Brightness::Dark ? kit::withAlpha(accent, 0.18) : skill_colours::light());
    header->setPalette(headerPalette);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 8, 12);
    framework::BoxDecoration tile;
    tile.fill = kit::withAlpha(accent, 0.18);
    tile.radii = framework::CornerRadii::all(8);
    headerRow->addWidget(kit::box(kit::icon(QStringLiteral("science_outlined"), accent, 20), tile, framework::EdgeInsets::all(8)));
    QLabel* caption = kit::text(QStringLiteral("SKILL TEST PANEL"), {.size = 11, .color = accent, .weight = 700, .wrap = false});
    QFont spaced = caption->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    caption->setFont(spaced);
    headerRow->addWidget(kit::column({caption, kit::text(QStringLiteral("直接测试入口 — 选择技能，填入参数，立即执行"),
                                                         {.size = 12, .color = colors.onSurfaceVariant})},
                                     2),
                         1);
    QWidget* close = kit::iconButton(QStringLiteral("close"), colors.onSurfaceVariant, QStringLiteral("关闭"), 20, [this] {
        if (framework::ModalOverlay* overlay = framework::ModalOverlay::of(this)) {
            overlay->dismiss();
        }
    });
    close->setObjectName(QStringLiteral("closePanel"));
    headerRow->addWidget(close);
    outer->addWidget(header);
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(kit::withAlpha(accent, 0.4).name(QColor::HexArgb)));
    outer->addWidget(line);

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 16, 16, 16);
    bodyLayout->setSpacing(10);
    auto* topHolder = new QWidget;
    top_ = new QVBoxLayout(topHolder);
    top_->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(topHolder);
    bodyLayout->addWidget(kit::text(QStringLiteral("附加上下文（可选）"), {.size = 13, .color = colors.onSurface, .weight = 600}));
    context_ = new QPlainTextEdit;
    context_->setObjectName(QStringLiteral("contextField"));
    context_->setPlaceholderText(QStringLiteral("在此输入补充信息或任务描述（可选）…"));
    QFont mono(kit::monoFamily());
    mono.setPixelSize(13);
    context_->setFont(mono);
    context_->setFixedHeight(context_->fontMetrics().lineSpacing() * 3 + 16);
    bodyLayout->addWidget(context_);
    runButton_ = new QPushButton;
    runButton_->setObjectName(QStringLiteral("runSkill"));
    runButton_->setMinimumHeight(40);
    connect(runButton_, &QPushButton::clicked, this, [this] {
        framework::detachTask(run(), QStringLiteral("running a skill from the test panel"));
    });
    bodyLayout->addWidget(runButton_);
    auto* bottomHolder = new QWidget;
    bottom_ = new QVBoxLayout(bottomHolder);
    bottom_->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(bottomHolder);
    bodyLayout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    if (registryStore_) {
        skillsSubscription_ = framework::observe(registryStore_->skills(), this, [this] { rebuild(); });
    }
    if (selected_) {
        resolveRoutine();
        initControllers();
    }
    rebuild();
}

SkillTestPanel::~SkillTestPanel() {
    disposeParamControllers();
}

SkillTestPanel* SkillTestPanel::show(QWidget* context, const QString& skillName) {
    auto* panel = new SkillTestPanel(skillName);
    framework::ModalOverlayOptions options;
    options.placement = [](const QRect& area, QWidget* dialog) {
        const int width = int(area.width() * 0.58);
        const int height = qMin(int(area.height() * 0.85), qMax(dialog->sizeHint().height(), 420));
        return QRect(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2, width, height);
    };
    auto* overlay = new framework::ModalOverlay(context, panel, true, options);
    overlay->show();
    return panel;
}

void SkillTestPanel::resolveRoutine() {
    if (!selected_) {
        return;
    }
    auto& locator = framework::Locator::instance();
    if (locator.isReady<RoutineRegistry>()) {
        routine_ = locator.get<RoutineRegistry>()->routineForSkill(*selected_);
    } else {
        routine_ = synthesize(*selected_);
    }
}

void SkillTestPanel::initControllers() {
    if (!routine_) {
        return;
    }
    for (auto it = routine_->parameters.constBegin(); it != routine_->parameters.constEnd(); ++it) {
        if (isFlag(it.value())) {
            paramFlags_.insert(it.key(), false);
        } else {
            paramTexts_.insert(it.key(), QString());
        }
    }
}

void SkillTestPanel::disposeParamControllers() {
    paramTexts_.clear();
    paramFlags_.clear();
}

void SkillTestPanel::selectSkill(const SkillInfo& skill) {
    if (selected_ && selected_->name == skill.name) {
        return;
    }
    disposeParamControllers();
    selected_ = skill;
    result_.reset();
    error_.reset();
    routine_.reset();
    resolveRoutine();
    initControllers();
    rebuild();
}

framework::Json SkillTestPanel::collectParams() const {
    framework::Json params = framework::Json::object();
    if (routine_) {
        for (const QString& name : sortedNames(*routine_)) {
            if (paramFlags_.contains(name)) {
                params[name.toStdString()] = paramFlags_.value(name);
            } else {
                params[name.toStdString()] = paramTexts_.value(name).toStdString();
            }
        }
    }
    const QString context = context_->toPlainText().trimmed();
    if (!context.isEmpty()) {
        params["context"] = context.toStdString();
    }
    return params;
}

QCoro::Task<> SkillTestPanel::run() {
    if (!selected_ || !routine_ || running_) {
        co_return;
    }
    running_ = true;
    result_.reset();
    error_.reset();
    rebuild();
    const framework::Json params = collectParams();
    const AgenticRoutine routine = *routine_;
    QPointer<SkillTestPanel> self(this);
    std::optional<framework::Json> result;
    std::optional<QString> failure;
    try {
        auto& locator = framework::Locator::instance();
        if (!locator.isReady<RoutineExecutor>()) {
            throw framework::Error(QStringLiteral("RoutineExecutor 未注册"));
        }
        std::shared_ptr<RoutineExecutor> executor = locator.get<RoutineExecutor>();
        std::optional<PermissionRuleset> rules;
        if (locator.isReady<PermissionStore>()) {
            rules = locator.get<PermissionStore>()->globalPermission().get();
        }
        std::shared_ptr<ToolConfirmation> confirmation;
        if (locator.isReady<ToolConfirmation>()) {
            confirmation = locator.get<ToolConfirmation>();
        }
        co_await checkRoutinePermission(routine, rules, confirmation);
        if (!self) {
            co_return;
        }
        result = co_await executor->execute(routine, params);
    } catch (const std::exception& error) {
        failure = describe(error);
    }
    if (!self) {
        // Closed meanwhile: the outcome is dropped.
        co_return;
    }
    running_ = false;
    result_ = result;
    error_ = failure;
    rebuild();
    emit runFinished();
}

QWidget* SkillTestPanel::buildSelector() {
    const auto& colors = kit::scheme();
    const QColor nameColour = colors.brightness == framework::Brightness::Dark ? skill_colours::light() : skill_colours::dark();
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (!registryStore_) {
        layout->addWidget(kit::text(QStringLiteral("技能"), {.size = 13, .color = colors.onSurface, .weight = 600}));
        framework::BoxDecoration frame;
        frame.border = framework::BoxBorder::uniform(colors.outlineVariant, 1);
        frame.radii = framework::CornerRadii::all(8);
        QLabel* name = kit::text(selected_ ? selected_->name : QString(), {.size = 13, .color = nameColour, .mono = true});
        name->setObjectName(QStringLiteral("fixedSkill"));
        layout->addWidget(kit::box(name, frame, framework::EdgeInsets::symmetric(12, 10)));
        return holder;
    }
    layout->addWidget(kit::text(QStringLiteral("选择技能"), {.size = 13, .color = colors.onSurface, .weight = 600}));
    const QList<SkillInfo> skills = registryStore_->skills().get();
    if (skills.isEmpty()) {
        QLabel* none = kit::text(QStringLiteral("暂无可用技能"), {.size = 13, .color = colors.onSurfaceVariant});
        none->setObjectName(QStringLiteral("noSkills"));
        layout->addWidget(none);
        return holder;
    }
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("skillSelector"));
    combo->setPlaceholderText(QStringLiteral("选择要测试的技能…"));
    QFont mono(kit::monoFamily());
    mono.setPixelSize(13);
    combo->setFont(mono);
    int current = -1;
    for (int i = 0; i < skills.size(); ++i) {
        combo->addItem(skills[i].name);
        combo->setItemData(i, skills[i].description.isEmpty() ? skills[i].name : skills[i].name + u'\n' + skills[i].description,
                           Qt::ToolTipRole);
        combo->setItemData(i, nameColour, Qt::ForegroundRole);
        if (selected_ && skills[i].name == selected_->name) {
            current = i;
        }
    }
    combo->setCurrentIndex(current);
    connect(combo, &QComboBox::activated, this, [this, skills](int index) {
        if (index >= 0 && index < skills.size()) {
            // Rebuilding replaces the drop-down; let its signal finish first.
            const SkillInfo chosen = skills[index];
            QMetaObject::invokeMethod(this, [this, chosen] { selectSkill(chosen); }, Qt::QueuedConnection);
        }
    });
    layout->addWidget(combo);
    return holder;
}

QWidget* SkillTestPanel::buildDetails() {
    const auto& colors = kit::scheme();
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (!selected_->description.isEmpty()) {
        QLabel* description = kit::text(selected_->description, {.size = 13, .color = colors.onSurfaceVariant});
        description->setObjectName(QStringLiteral("skillDescription"));
        layout->addWidget(description);
    }
    if (routine_) {
        auto* badges = new QWidget;
        auto* row = new QHBoxLayout(badges);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        if (!routine_->parameters.isEmpty()) {
            QWidget* chip = kit::chip(QStringLiteral("%1 个参数").arg(routine_->parameters.size()), colors.primary, 0.12, false);
            chip->setObjectName(QStringLiteral("paramBadge"));
            row->addWidget(chip);
        }
        if (!routine_->tools.isEmpty()) {
            QWidget* chip = kit::chip(QStringLiteral("%1 工具").arg(routine_->tools.size()), skill_colours::accent(), 0.12, false);
            chip->setObjectName(QStringLiteral("toolBadge"));
            row->addWidget(chip);
        }
        QWidget* origin = kit::chip(originName(routine_->source.origin), colors.onSurfaceVariant, 0.1, false);
        origin->setObjectName(QStringLiteral("originBadge"));
        row->addWidget(origin);
        row->addStretch(1);
        layout->addWidget(badges);
        if (!routine_->parameters.isEmpty()) {
            layout->addWidget(kit::text(QStringLiteral("参数"), {.size = 13, .color = colors.onSurface, .weight = 600}));
            for (const QString& name : sortedNames(*routine_)) {
                if (paramFlags_.contains(name)) {
                    auto* box = new QCheckBox(name);
                    box->setObjectName(QStringLiteral("param:") + name);
                    box->setChecked(paramFlags_.value(name));
                    connect(box, &QCheckBox::toggled, this, [this, name](bool on) { paramFlags_[name] = on; });
                    layout->addWidget(box);
                } else {
                    auto* field = new QLineEdit(paramTexts_.value(name));
                    field->setObjectName(QStringLiteral("param:") + name);
                    field->setPlaceholderText(name);
                    connect(field, &QLineEdit::textChanged, this, [this, name](const QString& text) { paramTexts_[name] = text; });
                    layout->addWidget(kit::column({kit::text(name, {.size = 12, .color = colors.onSurfaceVariant}), field}, 4));
                }
            }
        }
    }
    return holder;
}

void SkillTestPanel::rebuild() {
    const auto& colors = kit::scheme();
    const QColor accent = skill_colours::accent();
    if (topBody_) {
        retireWidget(topBody_);
    }
    topBody_ = new QWidget;
    auto* topLayout = new QVBoxLayout(topBody_);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(10);
    topLayout->addWidget(buildSelector());
    if (selected_) {
        topLayout->addWidget(buildDetails());
    }
    top_->addWidget(topBody_);

    runButton_->setText(running_ ? QStringLiteral("执行中…") : QStringLiteral("执行技能"));
    runButton_->setIcon(running_ ? QIcon() : framework::svgIcon(framework::materialIconPath(QStringLiteral("play_arrow")), Qt::white));
    runButton_->setEnabled(selected_.has_value() && !running_);
    runButton_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; "
                                             "font-weight: 600; } QPushButton:disabled { background: %2; }")
                                  .arg(accent.name(), kit::withAlpha(accent, 0.35).name(QColor::HexArgb)));

    if (bottomBody_) {
        retireWidget(bottomBody_);
    }
    bottomBody_ = new QWidget;
    auto* bottomLayout = new QVBoxLayout(bottomBody_);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    if (error_) {
        framework::BoxDecoration tint;
        tint.fill = kit::withAlpha(colors.error, 0.08);
        tint.radii = framework::CornerRadii::all(8);
        QLabel* text = kit::text(*error_, {.size = 12, .color = colors.error, .selectable = true, .mono = true});
        text->setObjectName(QStringLiteral("errorText"));
        QWidget* banner = kit::box(kit::row({kit::icon(QStringLiteral("error_outline"), colors.error, 18), text}, 8), tint,
                                   framework::EdgeInsets::all(10));
        banner->setObjectName(QStringLiteral("errorBanner"));
        bottomLayout->addWidget(banner);
    }
    if (result_) {
        framework::BoxDecoration tint;
        tint.fill = kit::withAlpha(kit::palette::success(), 0.08);
        tint.radii = framework::CornerRadii::all(8);
        QLabel* text = kit::text(debugFormatJson(*result_), {.size = 12, .color = colors.onSurface, .selectable = true, .mono = true});
        text->setObjectName(QStringLiteral("resultText"));
        bottomLayout->addWidget(kit::box(kit::column({kit::text(QStringLiteral("执行结果"), {.size = 12, .color = kit::palette::success(),
                                                                                           .weight = 600}),
                                                      text},
                                                     4),
                                         tint, framework::EdgeInsets::all(10)));
    }
    bottom_->addWidget(bottomBody_);
}

}  // namespace qd::tessary
