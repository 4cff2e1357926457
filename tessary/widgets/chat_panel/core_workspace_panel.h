#pragma once

#include "tessary/widgets/chat_panel/chat_panel.h"
#include "tessary/widgets/input/smart_input_area.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace qd::tessary {

class ChatPanel;
class SmartInputArea;

// The text a turn sends to the model when the user picked skills for it: the message, then the
// skills offered for this turn. The bubble shows the message alone.
QString contentWithOfferedSkills(const QString& text, const QStringList& skills);
// The metadata of a composed message with pills ("attachments", "skills", "displayContent");
// none without pills.
std::optional<framework::Json> composedMessageMetadata(const ComposedMessage& message);

// The pane every agent page embeds: the chat panel over the composer, on a rounded surface. The
// page hands it its sandbox's stores; sending goes to `onSendMessage` when given, else to the
// message store (with the picked files and skills). "/clear", "/save", "/fork" and "/compact" act
// on the pane itself.
class CoreWorkspacePanel : public QWidget {
    Q_OBJECT

public:
    struct Options {
        ChatPanelOptions chat;
        bool showInputArea = true;
        QWidget* inputAccessory = nullptr;
        bool inputAccessoryScrollable = false;
        std::function<QCoro::Task<>(ComposedMessage)> onSendMessage;
    };

    CoreWorkspacePanel(MessageStore& messageStore, AgentExecutionStore* agentExecutionStore, Options options,
                       QWidget* parent = nullptr);

    ChatPanel* chatPanel() const { return chat_; }
    SmartInputArea* inputArea() const { return input_; }
    void setStores(MessageStore& messageStore, AgentExecutionStore* agentExecutionStore);

private:
    void send(ComposedMessage message);
    bool runCommand(const QString& name);

    QPointer<MessageStore> messageStore_;
    std::function<QCoro::Task<>(ComposedMessage)> onSendMessage_;
    ChatPanel* chat_ = nullptr;
    SmartInputArea* input_ = nullptr;
};

}  // namespace qd::tessary
