#include "tessary/widgets/input/smart_input_area.h"

#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/provider/provider_manager.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/stores/message_store.h"
#include "tessary/stores/provider_store.h"
#include "tessary/stores/resource_registry_store.h"
#include "tessary/stores/workspace_store.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/core/pane_views.h"
#include "tessary/widgets/input/agent_selector_sheet.h"
#include "tessary/widgets/input/input_chips.h"
#include "tessary/widgets/input/input_overlays.h"
#include "tessary/widgets/input/model_selector_dialog.h"
#include "tessary/widgets/input/token_count_widget.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextBlock>

namespace qd::tessary {

namespace {

constexpr int kCardPadding = 12;
constexpr int kMaxSkills = 8;
constexpr int kMaxFiles = 8;
constexpr int kOverlayGap = 4;

}  // namespace

framework::Json workspaceAttachmentRecord(const WorkspaceFile& file) {
    framework::Json record = framework::Json::object();
    record["name"] = framework::toStdString(file.name);
    record["localPath"] = framework::toStdString(file.path);
    record["mimeType"] = framework::toStdString(file.mimeType.value_or(QStringLiteral("application/octet-stream")));
    if (file.size) {
        record["size"] = *file.size;
    }
    record["source"] = "workspace";
    record["status"] = "available";
    return record;
}

QList<Model> modelsWithKeys(const ProviderStore& providers) {
    QList<Model> models;
    const auto manager = registeredService<ProviderManager>();
    if (!manager) {
        return models;
    }
    for (const Model& model : manager->getAvailableModels()) {
        if (providers.hasAPIKey(model.providerID)) {
            models.append(model);
        }
    }
    return models;
}

SmartInputArea::SmartInputArea(MessageStore& messages, AgentExecutionStore* agents, ProviderStore& providers,
                               SendHandler onSend, QWidget* accessory, bool accessoryScrollable, QWidget* parent)
    : QWidget(parent), messages_(&messages), agents_(agents), providers_(&providers), onSend_(std::move(onSend)) {
    theme_ = kit::themeStamp();
    const framework::ColorScheme& colors = kit::scheme();
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    pillsHolder_ = new QWidget;
    auto* pillsLayout = new QVBoxLayout(pillsHolder_);
    pillsLayout->setContentsMargins(0, 0, 0, 0);
    pillsHolder_->hide();
    layout->addWidget(pillsHolder_);

    if (accessory) {
        accessory->setObjectName(QStringLiteral("smart-input-accessory"));
        if (accessoryScrollable) {
            QScrollArea* strip = transparentScroller(accessory, true);
            strip->setWidgetResizable(false);
            strip->setFixedHeight(accessory->sizeHint().height() + 8);
            layout->addWidget(strip);
        } else {
            layout->addWidget(kit::row({accessory, nullptr}, 0));
        }
    }

    field_ = new QPlainTextEdit;
    field_->setObjectName(QStringLiteral("chat-input"));
    field_->setPlaceholderText(QStringLiteral("输入消息与 AI 对话..."));
    field_->setFrameShape(QFrame::NoFrame);
    // The card draws the frame: none of the application's input border and padding here.
    field_->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { border: none; padding: 0px; background: transparent; font-size: 14px; }"));
    field_->setTabChangesFocus(true);
    field_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont font = field_->font();
    font.setPixelSize(14);
    field_->setFont(font);
    field_->document()->setDocumentMargin(2);
    field_->viewport()->setAutoFillBackground(false);
    field_->installEventFilter(this);
    connect(field_, &QPlainTextEdit::textChanged, this, [this] {
        fitFieldHeight();
        onTextChanged();
    });
    connect(field_, &QPlainTextEdit::cursorPositionChanged, this, [this] { onTextChanged(); });
    layout->addWidget(field_);

    toolbar_ = new QWidget;
    toolbar_->setObjectName(QStringLiteral("input-toolbar"));
    toolbarRow_ = new QHBoxLayout(toolbar_);
    toolbarRow_->setContentsMargins(0, 0, 0, 0);
    toolbarRow_->setSpacing(8);
    layout->addWidget(toolbar_);

    framework::BoxDecoration card;
    card.fill = colors.surfaceContainerLow;
    card.border = framework::BoxBorder::uniform(kit::withAlpha(colors.outlineVariant, 0.7), 1);
    card.radii = framework::CornerRadii::all(16);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(kit::box(column, card, framework::EdgeInsets::all(kCardPadding)));

    skillOverlay_ = new SkillMentionOverlay([this](const SkillInfo& skill) { selectSkill(skill); }, this);
    fileOverlay_ = new MentionFileOverlay([this](const WorkspaceFile& file) { selectMention(file); }, this);
    commandOverlay_ = new CommandPaletteOverlay([this](const QString& name) { selectCommand(name); }, this);
    for (SuggestionOverlay* overlay : {static_cast<SuggestionOverlay*>(skillOverlay_.data()),
                                       static_cast<SuggestionOverlay*>(fileOverlay_.data()),
                                       static_cast<SuggestionOverlay*>(commandOverlay_.data())}) {
        connect(overlay, &SuggestionOverlay::placementWanted, this, [this] { placeOverlays(); });
    }

    typingSubscription_ = framework::observe(messages.isTyping(), this, [this] {
        if (sendButton_) {
            sendButton_->setBusy(isGenerating());
        }
    });
    fitFieldHeight();
    initializeDefaultModel();
    rebuildToolbar();
}

SmartInputArea::~SmartInputArea() {
    for (QWidget* overlay : {static_cast<QWidget*>(skillOverlay_.data()), static_cast<QWidget*>(fileOverlay_.data()),
                             static_cast<QWidget*>(commandOverlay_.data())}) {
        if (overlay && overlay->parentWidget() != this) {
            delete overlay;
        }
    }
}

SkillMentionOverlay* SmartInputArea::skillPicker() const { return skillOverlay_; }
MentionFileOverlay* SmartInputArea::filePicker() const { return fileOverlay_; }
CommandPaletteOverlay* SmartInputArea::commandPalette() const { return commandOverlay_; }

bool SmartInputArea::isSkillPickerShown() const { return skillOverlay_ && !skillOverlay_->isHidden(); }
bool SmartInputArea::isFilePickerShown() const { return fileOverlay_ && !fileOverlay_->isHidden(); }
bool SmartInputArea::isCommandPaletteShown() const { return commandOverlay_ && !commandOverlay_->isHidden(); }

void SmartInputArea::setAgentStore(AgentExecutionStore* agents) {
    if (agents_ == agents) {
        return;
    }
    agents_ = agents;
    rebuildToolbar();
}

bool SmartInputArea::isGenerating() const {
    return messages_ && messages_->isTyping().get();
}

void SmartInputArea::onTextChanged() {
    const QString text = field_->toPlainText();
    const InputTrigger trigger = detectInputTrigger(text, field_->textCursor().position());
    if (trigger.kind == InputTrigger::Kind::skill) {
        filterSkills(trigger.query);
        commandOverlay_->hide();
        fileOverlay_->hide();
        commands_.clear();
        files_.clear();
        placeOverlays();
        return;
    }
    skillOverlay_->hide();
    skills_.clear();
    if (trigger.kind == InputTrigger::Kind::file) {
        filterMentionFiles(trigger.query);
        commandOverlay_->hide();
        commands_.clear();
        placeOverlays();
        return;
    }
    fileOverlay_->hide();
    files_.clear();
    if (trigger.kind == InputTrigger::Kind::command) {
        QList<SlashCmd> candidates = builtinSlashCommands();
        if (pluginCommands_) {
            try {
                candidates.append(pluginCommands_());
            } catch (...) {
                // A failing plug-in source leaves the built-in commands.
            }
        }
        commands_ = matchingCommands(candidates, trigger.query);
        if (commands_.isEmpty()) {
            commandOverlay_->hide();
        } else {
            commandOverlay_->setCommands(commands_);
            commandOverlay_->show();
        }
        placeOverlays();
        return;
    }
    commandOverlay_->hide();
    commands_.clear();
}

namespace {

// The first entries of `source` whose lower-cased name contains `query` (all names for an empty
// one); none when there is no source or it fails.
template <class T>
std::optional<QList<T>> firstMatches(const std::function<QList<T>()>& source, const QString& query, qsizetype most) {
    if (!source) {
        return std::nullopt;
    }
    QList<T> found;
    try {
        for (const T& entry : source()) {
            if (query.isEmpty() || entry.name.toLower().contains(query)) {
                found.append(entry);
                if (found.size() == most) {
                    break;
                }
            }
        }
    } catch (...) {
        return std::nullopt;
    }
    return found;
}

}  // namespace

void SmartInputArea::filterSkills(const QString& query) {
    std::function<QList<SkillInfo>()> source = skillSource_;
    if (!source) {
        if (const auto store = registeredService<ResourceRegistryStore>()) {
            source = [store] { return store->activeSkills(); };
        }
    }
    const std::optional<QList<SkillInfo>> found = firstMatches(source, query, kMaxSkills);
    if (!found) {
        skillOverlay_->hide();
        return;
    }
    skills_ = *found;
    skillOverlay_->setSkills(skills_);
    skillOverlay_->setVisible(!skills_.isEmpty());
}

void SmartInputArea::filterMentionFiles(const QString& query) {
    std::function<QList<WorkspaceFile>()> source = fileSource_;
    if (!source) {
        if (const auto store = registeredService<WorkspaceStore>()) {
            source = [store] { return store->filesInCurrentDirectory(); };
        }
    }
    const std::optional<QList<WorkspaceFile>> found = firstMatches(source, query, kMaxFiles);
    if (!found) {
        fileOverlay_->hide();
        return;
    }
    files_ = *found;
    fileOverlay_->setFiles(files_);
    fileOverlay_->setVisible(!files_.isEmpty());
}

void SmartInputArea::replaceMentionAtCaret(InputTrigger::Kind kind) {
    const auto edited = removeMention(field_->toPlainText(), field_->textCursor().position(), kind);
    if (!edited) {
        return;
    }
    field_->setPlainText(edited->text);
    QTextCursor caret = field_->textCursor();
    caret.setPosition(edited->caret);
    field_->setTextCursor(caret);
}

void SmartInputArea::selectSkill(const SkillInfo& skill) {
    replaceMentionAtCaret(InputTrigger::Kind::skill);
    pills_.append({skill.name, QStringLiteral("skill")});
    rebuildPills();
    skillOverlay_->hide();
    skills_.clear();
    skillOverlay_->setSkills({});
}

void SmartInputArea::selectMention(const WorkspaceFile& file) {
    replaceMentionAtCaret(InputTrigger::Kind::file);
    pills_.append({file.name, QStringLiteral("file")});
    // Kept beside the pill: the attachment record needs the file's path.
    pickedFiles_.append(file);
    rebuildPills();
    fileOverlay_->hide();
    files_.clear();
    fileOverlay_->setFiles({});
}

void SmartInputArea::selectCommand(const QString& name) {
    const TextWithCaret next = commandText(name);
    field_->setPlainText(next.text);
    QTextCursor caret = field_->textCursor();
    caret.setPosition(next.caret);
    field_->setTextCursor(caret);
    commandOverlay_->hide();
    commands_.clear();
    commandOverlay_->setCommands({});
}

void SmartInputArea::removePill(const InputContext& pill) {
    const qsizetype at = pills_.indexOf(pill);
    if (at < 0) {
        return;
    }
    pills_.removeAt(at);
    if (pill.kind == u"file") {
        for (qsizetype i = 0; i < pickedFiles_.size(); ++i) {
            if (pickedFiles_[i].name == pill.value) {
                pickedFiles_.removeAt(i);
                break;
            }
        }
    }
    rebuildPills();
}

void SmartInputArea::sendMessage() {
    if (isGenerating()) {
        return;
    }
    const QString text = field_->toPlainText().trimmed();
    if (text.isEmpty()) {
        return;
    }
    if (text.startsWith(u'/') && onCommand_) {
        const QString name = text.mid(1);
        static const QStringList local{"clear", "save", "fork", "compact"};
        if (local.contains(name) && onCommand_(name)) {
            field_->clear();
            return;
        }
    }
    ComposedMessage message;
    message.text = text;
    for (const InputContext& pill : std::as_const(pills_)) {
        if (pill.kind == u"skill") {
            message.skills.append(pill.value);
        }
    }
    for (const WorkspaceFile& file : std::as_const(pickedFiles_)) {
        message.attachments.append(workspaceAttachmentRecord(file));
    }
    if (onSend_) {
        onSend_(std::move(message));
    }
    field_->clear();
    pills_.clear();
    pickedFiles_.clear();
    rebuildPills();
}

bool SmartInputArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return || key->modifiers().testFlag(Qt::KeypadModifier)) {
            return false;
        }
        if (key->modifiers().testFlag(Qt::ShiftModifier)) {
            return false;
        }
        if (!isGenerating()) {
            sendMessage();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SmartInputArea::initializeDefaultModel() {
    if (!providers_ || providers_->currentModel().get()) {
        return;
    }
    const QList<Model> models = modelsWithKeys(*providers_);
    if (!models.isEmpty()) {
        providers_->setCurrentModel(models.first());
    }
}

QCoro::Task<> SmartInputArea::showModelSelector() {
    QPointer<SmartInputArea> self(this);
    if (!providers_) {
        co_return;
    }
    const QList<Model> models = modelsWithKeys(*providers_);
    if (models.isEmpty()) {
        showNoAPIKeyDialog();
        co_return;
    }
    std::optional<QString> currentId;
    if (const std::optional<Model>& current = providers_->currentModel().get()) {
        currentId = current->id;
    }
    // Arguments as named values: the compiler destroys temporaries of a conditional inside a
    // co_await expression twice.
    QCoro::Task<std::optional<QString>> choosing = ModelSelectorDialog::show(this, models, currentId);
    const std::optional<QString> chosen = co_await std::move(choosing);
    if (!self || !chosen || !providers_) {
        co_return;
    }
    for (const Model& model : models) {
        if (model.id == *chosen) {
            providers_->setCurrentModel(model);
            break;
        }
    }
}

void SmartInputArea::showNoAPIKeyDialog() {
    const framework::ColorScheme& colors = kit::scheme();
    framework::BoxDecoration tint;
    tint.fill = kit::withAlpha(colors.error, 0.12);
    tint.radii = framework::CornerRadii::all(8);
    auto* badge = kit::box(kit::icon(QStringLiteral("warning_amber"), colors.error, 20), tint, framework::EdgeInsets::all(6));
    QWidget* title = kit::row({badge, kit::text(QStringLiteral("未配置 API Key"),
                                                {.size = 17, .color = colors.onSurface, .weight = 600, .wrap = false}),
                               nullptr},
                              10);
    QWidget* dialog = dialogCard(title,
                                 kit::text(QStringLiteral("请先在 service_locator 中配置至少一个 LLM 提供商的 API Key。"),
                                           {.size = 14, .color = colors.onSurfaceVariant}),
                                 {{dialogButton(QStringLiteral("确定"), colors.primary, colors.onPrimary,
                                                QStringLiteral("no-key-ok")),
                                   QVariant()}});
    dialog->setObjectName(QStringLiteral("no-api-key-dialog"));
    framework::detachTask(framework::ModalOverlay::open(this, dialog, true), QStringLiteral("no API key dialog"));
}

void SmartInputArea::rebuildPills() {
    if (pillsBar_) {
        pillsHolder_->layout()->removeWidget(pillsBar_);
        pillsBar_->deleteLater();
        pillsBar_ = nullptr;
    }
    if (pills_.isEmpty()) {
        pillsHolder_->hide();
        return;
    }
    pillsBar_ = new ContextPillsBar(pills_, [this](const InputContext& pill) { removePill(pill); });
    pillsHolder_->layout()->addWidget(pillsBar_);
    pillsHolder_->show();
}

int SmartInputArea::toolbarWidth() const {
    return width() - 2 * kCardPadding;
}

void SmartInputArea::rebuildToolbar() {
    compact_ = toolbarWidth() < kCompactBelow;
    while (QLayoutItem* item = toolbarRow_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->deleteLater();
        }
        delete item;
    }
    agentChip_ = nullptr;
    tokenCounter_ = nullptr;
    modelChip_ = nullptr;
    if (agents_) {
        qsizetype visible = 0;
        for (const AgenticAgent& agent : agents_->agentRegistry().getPrimaryAgents()) {
            visible += agent.hidden ? 0 : 1;
        }
        if (visible > 1) {
            QPointer<AgentExecutionStore> store = agents_.data();
            agentChip_ = new AgentSelectorChip(*agents_, [this, store] {
                if (store) {
                    framework::detachTask(showAgentSelectorSheet(this, *store), QStringLiteral("agent sheet"));
                }
            }, compact_);
            agentChip_->setObjectName(QStringLiteral("agent-chip"));
            toolbarRow_->addWidget(agentChip_);
        }
    }
    toolbarRow_->addStretch(1);
    if (!compact_ && messages_ && providers_) {
        tokenCounter_ = new TokenCountWidget(*messages_, *providers_);
        tokenCounter_->setObjectName(QStringLiteral("token-count"));
        toolbarRow_->addWidget(tokenCounter_);
    }
    if (providers_ && !modelsWithKeys(*providers_).isEmpty()) {
        modelChip_ = new ModelSelectorChip([this] { framework::detachTask(showModelSelector(), QStringLiteral("model selector")); });
        modelChip_->setObjectName(QStringLiteral("model-chip"));
        toolbarRow_->addWidget(modelChip_);
    }
    sendButton_ = new SendButton([this] { sendMessage(); }, [this] {
        if (messages_) {
            messages_->stopGeneration();
        }
    });
    sendButton_->setObjectName(QStringLiteral("send-button"));
    sendButton_->setBusy(isGenerating());
    toolbarRow_->addWidget(sendButton_);
    toolbarBuilt_ = true;
}

void SmartInputArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool compact = (width() - 2 * kCardPadding) < kCompactBelow;
    if (compact != compact_) {
        rebuildToolbar();
    }
    placeOverlays();
}

void SmartInputArea::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeOverlays();
}

void SmartInputArea::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && theme_ != kit::themeStamp()) {
        theme_ = kit::themeStamp();
        rebuildToolbar();
        rebuildPills();
    }
}

void SmartInputArea::placeOverlays() {
    QWidget* host = window();
    for (QWidget* overlay : {static_cast<QWidget*>(skillOverlay_.data()), static_cast<QWidget*>(fileOverlay_.data()),
                             static_cast<QWidget*>(commandOverlay_.data())}) {
        if (!overlay || overlay->isHidden()) {
            continue;
        }
        if (overlay->parentWidget() != host && host != this) {
            overlay->setParent(host);
            overlay->show();
        }
        const QSize size = overlay->sizeHint();
        const QPoint anchor = field_->mapTo(overlay->parentWidget(), QPoint(0, 0));
        overlay->setGeometry(anchor.x(), std::max(0, anchor.y() - kOverlayGap - size.height()), size.width(),
                             size.height());
        overlay->raise();
    }
}

void SmartInputArea::fitFieldHeight() {
    const QFontMetrics metrics(field_->font());
    int lines = 0;
    for (QTextBlock block = field_->document()->begin(); block.isValid(); block = block.next()) {
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    }
    lines = std::clamp(lines, 1, 5);
    field_->setFixedHeight(lines * metrics.lineSpacing() + 2 * int(field_->document()->documentMargin()) + 6);
}

}  // namespace qd::tessary
