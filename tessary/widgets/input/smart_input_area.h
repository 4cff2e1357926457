#pragma once

#include "framework/core/json.h"
#include "framework/core/observable.h"
#include "tessary/core/provider/models/model.h"
#include "tessary/core/skills/skill_info.h"
#include "tessary/core/task/models/workspace_file.h"
#include "tessary/widgets/input/input_triggers.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QPlainTextEdit;
class QHBoxLayout;
class QVBoxLayout;

namespace qd::tessary {

class AgentExecutionStore;
class CommandPaletteOverlay;
class MentionFileOverlay;
class MessageStore;
class ProviderStore;
class SendButton;
class SkillMentionOverlay;

// What the composer hands on when the user sends: the trimmed text and the picked pills (files as
// workspace attachment records, skills by name, for this turn only).
struct ComposedMessage {
    QString text;
    QList<framework::Json> attachments;
    QStringList skills;
};

// The attachment record of a workspace file picked with "@" (the form user message metadata
// carries under "attachments").
framework::Json workspaceAttachmentRecord(const WorkspaceFile& file);

// The models whose provider has an API key, in the provider manager's order (none without one).
QList<Model> modelsWithKeys(const ProviderStore& providers);

// The chat composer: context pills, an optional accessory row, a text field with the "@skill:",
// "@" and "/" pickers, and a toolbar with the agent chip, the token counter, the model chip and
// the send/stop button. Main Enter sends (Shift+Enter and keypad Enter insert a line break; while
// the agent generates, Enter does nothing). Commands the host handles locally ("/clear", "/save",
// "/fork", "/compact") go to the command handler instead of the model.
class SmartInputArea : public QWidget {
    Q_OBJECT

public:
    using SendHandler = std::function<void(ComposedMessage)>;
    // True when the host acted on the command itself (the text is then not sent).
    using CommandHandler = std::function<bool(const QString& name)>;

    static constexpr int kCompactBelow = 400;

    SmartInputArea(MessageStore& messages, AgentExecutionStore* agents, ProviderStore& providers, SendHandler onSend,
                   QWidget* accessory = nullptr, bool accessoryScrollable = false, QWidget* parent = nullptr);
    ~SmartInputArea() override;

    void setAgentStore(AgentExecutionStore* agents);
    void setCommandHandler(CommandHandler handler) { onCommand_ = std::move(handler); }
    // Commands contributed by plug-ins, listed after the built-in ones.
    void setPluginCommandSource(std::function<QList<SlashCmd>()> source) { pluginCommands_ = std::move(source); }
    // Where the pickers read the active skills and the workspace's current folder; by default the
    // resource registry store and the workspace store of the service locator. A source that
    // throws hides its picker.
    void setSkillSource(std::function<QList<SkillInfo>()> source) { skillSource_ = std::move(source); }
    void setFileSource(std::function<QList<WorkspaceFile>()> source) { fileSource_ = std::move(source); }

    QPlainTextEdit* field() const { return field_; }
    const QList<InputContext>& pills() const { return pills_; }
    void removePill(const InputContext& pill);

    // Picker state.
    bool isSkillPickerShown() const;
    bool isFilePickerShown() const;
    bool isCommandPaletteShown() const;
    const QList<SkillInfo>& skillSuggestions() const { return skills_; }
    const QList<WorkspaceFile>& fileSuggestions() const { return files_; }
    const QList<SlashCmd>& commandSuggestions() const { return commands_; }
    SkillMentionOverlay* skillPicker() const;
    MentionFileOverlay* filePicker() const;
    CommandPaletteOverlay* commandPalette() const;

    // The selection operations the pickers run.
    void selectSkill(const SkillInfo& skill);
    void selectMention(const WorkspaceFile& file);
    void selectCommand(const QString& name);

    void sendMessage();
    QCoro::Task<> showModelSelector();

    // Toolbar state (for tests).
    int toolbarWidth() const;
    bool isCompact() const { return compact_; }
    bool showsAgentChip() const { return agentChip_ != nullptr; }
    bool showsTokenCounter() const { return tokenCounter_ != nullptr; }
    bool showsModelChip() const { return modelChip_ != nullptr; }
    SendButton* sendButton() const { return sendButton_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onTextChanged();
    void filterSkills(const QString& query);
    void filterMentionFiles(const QString& query);
    // Removes the mention of `kind` that ends at the caret and puts the caret where it began.
    void replaceMentionAtCaret(InputTrigger::Kind kind);
    void initializeDefaultModel();
    void showNoAPIKeyDialog();
    void rebuildPills();
    void rebuildToolbar();
    void placeOverlays();
    void fitFieldHeight();
    bool isGenerating() const;

    QPointer<MessageStore> messages_;
    QPointer<AgentExecutionStore> agents_;
    QPointer<ProviderStore> providers_;
    SendHandler onSend_;
    CommandHandler onCommand_;
    std::function<QList<SlashCmd>()> pluginCommands_;
    std::function<QList<SkillInfo>()> skillSource_;
    std::function<QList<WorkspaceFile>()> fileSource_;

    QPlainTextEdit* field_ = nullptr;
    QWidget* pillsHolder_ = nullptr;
    QWidget* pillsBar_ = nullptr;
    QWidget* toolbar_ = nullptr;
    QHBoxLayout* toolbarRow_ = nullptr;
    QWidget* agentChip_ = nullptr;
    QWidget* tokenCounter_ = nullptr;
    QWidget* modelChip_ = nullptr;
    SendButton* sendButton_ = nullptr;
    QPointer<SkillMentionOverlay> skillOverlay_;
    QPointer<MentionFileOverlay> fileOverlay_;
    QPointer<CommandPaletteOverlay> commandOverlay_;

    QList<SkillInfo> skills_;
    QList<WorkspaceFile> files_;
    QList<SlashCmd> commands_;
    QList<InputContext> pills_;
    QList<WorkspaceFile> pickedFiles_;
    bool compact_ = false;
    bool toolbarBuilt_ = false;
    QRgb theme_ = 0;
    framework::Subscription typingSubscription_;
};

}  // namespace qd::tessary
