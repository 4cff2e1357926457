#include "tessary/widgets/chat_panel/core_workspace_panel.h"

#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "tessary/stores/message_store.h"
#include "tessary/stores/provider_store.h"
#include "tessary/widgets/chat_view_kit.h"

#include <QBoxLayout>

namespace qd::tessary {

QString contentWithOfferedSkills(const QString& text, const QStringList& skills) {
    if (skills.isEmpty()) {
        return text;
    }
    QStringList unique;
    for (const QString& skill : skills) {
        if (!unique.contains(skill)) {
            unique.append(skill);
        }
    }
    return text + QStringLiteral("\n\n<offered_skills>\nThe user picked these skills for this message; load the ones "
                                 "that apply with the skill tool before answering: ") +
           unique.join(QStringLiteral(", ")) + QStringLiteral("\n</offered_skills>");
}

std::optional<framework::Json> composedMessageMetadata(const ComposedMessage& message) {
    if (message.attachments.isEmpty() && message.skills.isEmpty()) {
        return std::nullopt;
    }
    framework::Json metadata = framework::Json::object();
    if (!message.attachments.isEmpty()) {
        framework::Json list = framework::Json::array();
        for (const framework::Json& record : message.attachments) {
            list.push_back(record);
        }
        metadata["attachments"] = std::move(list);
    }
    if (!message.skills.isEmpty()) {
        framework::Json list = framework::Json::array();
        for (const QString& skill : message.skills) {
            list.push_back(framework::toStdString(skill));
        }
        metadata["skills"] = std::move(list);
        metadata["displayContent"] = framework::toStdString(message.text);
    }
    return metadata;
}

CoreWorkspacePanel::CoreWorkspacePanel(MessageStore& messageStore, AgentExecutionStore* agentExecutionStore,
                                       Options options, QWidget* parent)
    : QWidget(parent), messageStore_(&messageStore), onSendMessage_(std::move(options.onSendMessage)) {
    setObjectName(QStringLiteral("core-workspace-panel"));
    chat_ = new ChatPanel(messageStore, agentExecutionStore, std::move(options.chat));
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(chat_, 1);
    if (options.showInputArea) {
        std::shared_ptr<ProviderStore> providers;
        if (framework::Locator::instance().isReady<ProviderStore>()) {
            providers = framework::Locator::instance().get<ProviderStore>();
        }
        if (providers) {
            input_ = new SmartInputArea(messageStore, agentExecutionStore, *providers,
                                        [this](ComposedMessage message) { send(std::move(message)); },
                                        options.inputAccessory, options.inputAccessoryScrollable);
            input_->setCommandHandler([this](const QString& name) { return runCommand(name); });
            auto* inputHolder = new QWidget;
            auto* inputLayout = new QVBoxLayout(inputHolder);
            inputLayout->setContentsMargins(12, 4, 12, 12);
            inputLayout->addWidget(input_);
            layout->addWidget(inputHolder);
        }
    }
    framework::BoxDecoration surface;
    surface.fill = kit::scheme().surface;
    surface.radii = framework::CornerRadii::all(16);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(kit::box(column, surface, framework::EdgeInsets::all(0)));
}

void CoreWorkspacePanel::setStores(MessageStore& messageStore, AgentExecutionStore* agentExecutionStore) {
    messageStore_ = &messageStore;
    chat_->setStores(messageStore, agentExecutionStore);
    if (input_) {
        input_->setAgentStore(agentExecutionStore);
    }
}

void CoreWorkspacePanel::send(ComposedMessage message) {
    if (onSendMessage_) {
        framework::detachTask(onSendMessage_(std::move(message)), QStringLiteral("send message"));
        return;
    }
    if (!messageStore_) {
        return;
    }
    if (const std::optional<framework::Json> metadata = composedMessageMetadata(message)) {
        framework::detachTask(
            messageStore_->sendMessageWithMetadata(contentWithOfferedSkills(message.text, message.skills), *metadata),
            QStringLiteral("send message"));
        return;
    }
    framework::detachTask(messageStore_->sendMessage(message.text), QStringLiteral("send message"));
}

bool CoreWorkspacePanel::runCommand(const QString& name) {
    if (name == u"clear") {
        framework::detachTask(chat_->confirmClearChat(), QStringLiteral("/clear"));
    } else if (name == u"save") {
        framework::detachTask(chat_->saveSession(), QStringLiteral("/save"));
    } else if (name == u"fork") {
        framework::detachTask(chat_->forkSession(true), QStringLiteral("/fork"));
    } else if (name == u"compact") {
        framework::detachTask(chat_->compactContext(), QStringLiteral("/compact"));
    } else {
        return false;
    }
    return true;
}

}  // namespace qd::tessary
