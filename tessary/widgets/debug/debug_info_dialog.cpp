#include "tessary/widgets/debug/debug_info_dialog.h"

#include "framework/core/application.h"
#include "framework/core/errors.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/stores/auth_store.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/layout/flow_layout.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/registry/resource_registry.h"
#include "tessary/stores/agent_execution_store.h"
#include "tessary/stores/message_store.h"
#include "tessary/stores/provider_store.h"
#include "tessary/stores/resource_observability_store.h"
#include "tessary/stores/resource_registry_store.h"
#include "tessary/widgets/chat_panel/debug_inspector_hook.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/retire_widget.h"
#include "tessary/widgets/debug/harness_install_panel.h"
#include "tessary/widgets/debug/shared/debug_shared_widgets.h"
#include "tessary/widgets/debug/shared/debug_utils.h"
#include "tessary/widgets/skill/skill_panels.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace qd::tessary {

using framework::Json;

namespace {

Json textOrNull(const std::optional<QString>& text) {
    return text ? Json(text->toStdString()) : Json(nullptr);
}

Json messageMap(const ChatMessage& message) {
    Json map = Json::object();
    map["id"] = message.id.toStdString();
    map["role"] = message.role.toStdString();
    map["content"] = message.content.toStdString();
    map["timestamp"] = debugIsoTime(message.timestamp).toStdString();
    map["hasReasoning"] = message.hasReasoning();
    map["reasoningContent"] = textOrNull(message.reasoningContent);
    if (message.toolCalls) {
        Json calls = Json::array();
        for (const Json& call : *message.toolCalls) {
            calls.push_back(call);
        }
        map["toolCalls"] = calls;
    } else {
        map["toolCalls"] = nullptr;
    }
    map["toolCallId"] = textOrNull(message.toolCallId);
    return map;
}

Json toolCallMap(const ToolCallRecord& record) {
    Json map = Json::object();
    map["toolName"] = record.toolName.toStdString();
    map["input"] = record.input;
    map["output"] = textOrNull(record.output);
    map["error"] = textOrNull(record.error);
    map["isSuccess"] = record.isSuccess;
    map["timestamp"] = debugIsoTime(record.timestamp).toStdString();
    return map;
}

Json sentToolsMap(const SentToolsRecord& record) {
    Json map = Json::object();
    map["totalTools"] = record.totalTools;
    Json names = Json::array();
    for (const QString& name : record.toolNames) {
        names.push_back(name.toStdString());
    }
    map["toolNames"] = names;
    map["timestamp"] = debugIsoTime(record.timestamp).toStdString();
    return map;
}

// A tab that builds its content again whenever one of its sources changes (a running conversation
// shows live). Changes in one event-loop pass are built once.
class LiveTab : public QWidget {
public:
    LiveTab(std::function<QWidget*()> build, std::initializer_list<const framework::ObservableBase*> sources)
        : build_(std::move(build)) {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        for (const framework::ObservableBase* source : sources) {
            if (source) {
                subscriptions_.push_back(framework::observe(*source, this, [this] { schedule(); }));
            }
        }
        rebuild();
    }

private:
    void schedule() {
        if (!pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                rebuild();
            });
        }
    }
    void rebuild() {
        if (content_) {
            retireWidget(content_);
        }
        content_ = build_();
        layout_->addWidget(content_);
    }

    std::function<QWidget*()> build_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    bool pending_ = false;
    std::vector<framework::Subscription> subscriptions_;
};

QWidget* scrollingList(const QList<QWidget*>& children, int spacing = 0) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(spacing);
    for (QWidget* child : children) {
        layout->addWidget(child);
    }
    layout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(column);
    return scroll;
}

QWidget* centredNotice(const QString& icon, const QString& title, const QString& detail) {
    const auto& colors = kit::scheme();
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->addStretch(1);
    layout->addWidget(kit::icon(icon, kit::withAlpha(colors.onSurfaceVariant, 0.5), 48), 0, Qt::AlignHCenter);
    layout->addWidget(kit::text(title, {.size = 15, .color = colors.onSurface, .weight = 600}), 0, Qt::AlignHCenter);
    layout->addWidget(kit::text(detail, {.size = 12, .color = colors.onSurfaceVariant}), 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return holder;
}

QString orNone(const QString& text) {
    return text.isEmpty() ? QStringLiteral("none") : text;
}

}  // namespace

QString debugIsoTime(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

Json gatherCurrentTurnData(const AgentExecutionStore* executionStore, const MessageStore& messageStore,
                           const ProviderStore* providerStore, const QDateTime& now) {
    Json data = Json::object();
    data["timestamp"] = debugIsoTime(now).toStdString();
    std::optional<AgenticAgent> agent;
    std::optional<AgenticScenario> scenario;
    if (executionStore) {
        agent = executionStore->selectedBuiltinAgent().get();
        scenario = executionStore->selectedScenario().get();
    }
    Json agentMap = Json::object();
    agentMap["id"] = agent ? Json(agent->id.toStdString()) : Json(nullptr);
    agentMap["name"] = agent ? Json(agent->name.toStdString()) : Json(nullptr);
    if (agent) {
        Json tools = Json::array();
        for (const QString& tool : agent->tools) {
            tools.push_back(tool.toStdString());
        }
        agentMap["tools"] = tools;
    } else {
        agentMap["tools"] = nullptr;
    }
    data["agent"] = agentMap;
    Json scenarioMap = Json::object();
    scenarioMap["id"] = scenario ? Json(scenario->scenarioId.toStdString()) : Json(nullptr);
    scenarioMap["name"] = scenario ? Json(scenario->scenarioName.toStdString()) : Json(nullptr);
    scenarioMap["version"] = scenario ? Json(scenario->version.toStdString()) : Json(nullptr);
    scenarioMap["outputFormat"] =
        scenario ? Json(scenarioOutputFormatName(scenario->output.format).toStdString()) : Json(nullptr);
    data["scenario"] = scenarioMap;
    std::optional<Model> model;
    if (providerStore) {
        model = providerStore->currentModel().get();
    }
    Json modelMap = Json::object();
    modelMap["provider"] = model ? Json(model->providerID.toStdString()) : Json(nullptr);
    modelMap["id"] = model ? Json(model->id.toStdString()) : Json(nullptr);
    modelMap["name"] = model ? Json(model->name.toStdString()) : Json(nullptr);
    data["model"] = modelMap;
    const QString prompt = executionStore ? executionStore->effectiveSystemPrompt() : QString();
    const QString extension = executionStore ? executionStore->systemPromptExtension().get() : QString();
    Json promptMap = Json::object();
    promptMap["main"] = prompt.toStdString();
    promptMap["extension"] = extension.isEmpty() ? Json(nullptr) : Json(extension.toStdString());
    promptMap["length"] = prompt.size();
    data["systemPrompt"] = promptMap;
    const QList<ChatMessage>& messages = messageStore.messages().get();
    Json all = Json::array();
    int users = 0, assistants = 0;
    for (const ChatMessage& message : messages) {
        users += message.role == u"user";
        assistants += message.role == u"assistant";
        all.push_back(messageMap(message));
    }
    Json messagesMap = Json::object();
    messagesMap["total"] = messages.size();
    messagesMap["userCount"] = users;
    messagesMap["assistantCount"] = assistants;
    messagesMap["all"] = all;
    data["messages"] = messagesMap;
    const QList<ToolCallRecord>& calls = messageStore.toolCallHistory().get();
    Json recent = Json::array();
    for (qsizetype i = qMax<qsizetype>(0, calls.size() - 10); i < calls.size(); ++i) {
        recent.push_back(toolCallMap(calls[i]));
    }
    Json callsMap = Json::object();
    callsMap["total"] = calls.size();
    callsMap["recent"] = recent;
    data["toolCalls"] = callsMap;
    Json sent = Json::array();
    for (const SentToolsRecord& record : messageStore.sentToolsHistory().get()) {
        sent.push_back(sentToolsMap(record));
    }
    data["toolsSent"] = sent;
    return data;
}

DebugInfoDialog::DebugInfoDialog(AgentExecutionStore* executionStore, MessageStore& messageStore,
                                 DebugSkillScope scope, QWidget* parent)
    : QWidget(parent), executionStore_(executionStore), messageStore_(messageStore), scope_(scope) {
    setObjectName(QStringLiteral("debugInfoDialog"));
    auto& locator = framework::Locator::instance();
    if (locator.isReady<ProviderStore>()) {
        providerStore_ = locator.get<ProviderStore>();
    }
    if (locator.isReady<ResourceRegistryStore>()) {
        registryStore_ = locator.get<ResourceRegistryStore>();
    }
    if (locator.isReady<ResourceObservabilityStore>()) {
        observabilityStore_ = locator.get<ResourceObservabilityStore>();
    }
    if (locator.isReady<ResourceRegistry>()) {
        registry_ = locator.get<ResourceRegistry>();
    }
    const auto& colors = kit::scheme();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.surface);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("debugTabs"));
    tabs_->setUsesScrollButtons(true);
    tabs_->setDocumentMode(true);
    struct TabSpec {
        QString text;
        QString icon;
        QWidget* (DebugInfoDialog::*build)();
    };
    const QList<TabSpec> specs{
        {QStringLiteral("系统提示词"), QStringLiteral("settings_outlined"), &DebugInfoDialog::buildSystemPromptTab},
        {QStringLiteral("用户输入"), QStringLiteral("person"), &DebugInfoDialog::buildUserInputsTab},
        {QStringLiteral("助手回复"), QStringLiteral("smart_toy_outlined"), &DebugInfoDialog::buildAssistantRepliesTab},
        {QStringLiteral("Tools 参数"), QStringLiteral("build_outlined"), &DebugInfoDialog::buildToolsParamsTab},
        {QStringLiteral("函数调用"), QStringLiteral("call_made"), &DebugInfoDialog::buildToolCallsTab},
        {QStringLiteral("Harness 安装"), QStringLiteral("inventory_2_outlined"), &DebugInfoDialog::buildHarnessInstallTab},
        {QStringLiteral("智能体"), QStringLiteral("people_outline"), &DebugInfoDialog::buildAgentSwitchingTab},
        {QStringLiteral("技能"), QStringLiteral("auto_awesome"), &DebugInfoDialog::buildSkillsTab},
        {QStringLiteral("完整消息"), QStringLiteral("history"), &DebugInfoDialog::buildFullMessagesTab},
        {QStringLiteral("资源调用"), QStringLiteral("monitor_heart"), &DebugInfoDialog::buildResourceObservabilityTab},
    };
    for (const TabSpec& spec : specs) {
        tabs_->addTab((this->*spec.build)(), framework::svgIcon(framework::materialIconPath(spec.icon), colors.onSurfaceVariant),
                      spec.text);
    }
    tabs_->setCurrentIndex(0);
    layout->addWidget(tabs_, 1);
}

DebugInfoDialog::~DebugInfoDialog() = default;

DebugInfoDialog* DebugInfoDialog::showDebugDialog(QWidget* context, AgentExecutionStore* executionStore,
                                                  MessageStore& messageStore, DebugSkillScope scope) {
    auto& locator = framework::Locator::instance();
    // The conversation may hold patient data: only administrators see it, whoever opens the dialog.
    if (!locator.isReady<framework::AuthStore>() || !locator.get<framework::AuthStore>()->isAdminOrSuper()) {
        framework::Application::toast(QStringLiteral("仅管理员可查看调试信息"));
        return nullptr;
    }
    auto* dialog = new DebugInfoDialog(executionStore, messageStore, scope);
    framework::ModalOverlayOptions options;
    options.placement = [](const QRect& area, QWidget*) {
        const int w = int(area.width() * 0.85), h = int(area.height() * 0.85);
        return QRect(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
    };
    auto* overlay = new framework::ModalOverlay(context, dialog, true, options);
    overlay->show();
    return dialog;
}

QWidget* DebugInfoDialog::buildHeader() {
    const auto& colors = kit::scheme();
    const QColor orange(0xFF, 0x98, 0x00);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(10);
    framework::BoxDecoration tile;
    tile.fill = kit::withAlpha(orange, 0.15);
    tile.radii = framework::CornerRadii::all(8);
    row->addWidget(kit::box(kit::icon(QStringLiteral("bug_report"), orange, 22), tile, framework::EdgeInsets::all(8)));
    row->addWidget(kit::column({kit::text(QStringLiteral("调试信息"), {.size = 17, .color = colors.onSurface, .weight = 600}),
                                kit::text(QStringLiteral("会话详细信息与工具执行记录"), {.size = 12, .color = colors.onSurfaceVariant})},
                               2),
                   1);
    auto* copy = new QPushButton(QStringLiteral("复制话轮"));
    copy->setObjectName(QStringLiteral("copyTurn"));
    copy->setIcon(framework::svgIcon(framework::materialIconPath(QStringLiteral("content_copy")), colors.primary));
    copy->setFlat(true);
    copy->setCursor(Qt::PointingHandCursor);
    connect(copy, &QPushButton::clicked, this, [this] {
        framework::detachTask(copyCurrentTurnMessages(), QStringLiteral("copying the conversation"));
    });
    row->addWidget(copy);
    QWidget* close = kit::iconButton(QStringLiteral("close"), colors.onSurfaceVariant, QStringLiteral("关闭"), 20, [this] {
        if (framework::ModalOverlay* overlay = framework::ModalOverlay::of(this)) {
            overlay->dismiss();
        }
    });
    close->setObjectName(QStringLiteral("closeDialog"));
    row->addWidget(close);
    return header;
}

QCoro::Task<> DebugInfoDialog::copyCurrentTurnMessages(bool ask) {
    QPointer<DebugInfoDialog> self(this);
    if (ask) {
        framework::ConfirmOptions options;
        options.confirmButtonText = QStringLiteral("复制");
        options.dialogType = framework::DialogType::warning;
        const std::optional<bool> confirmed = co_await framework::showConfirm(
            this, QStringLiteral("复制的内容包含完整对话（可能含患者信息），确定复制到剪贴板吗？"), options);
        if (!self || confirmed != true) {
            co_return;
        }
    }
    try {
        const Json data = gatherCurrentTurnData(executionStore_, messageStore_, providerStore_.get(),
                                                QDateTime::currentDateTime());
        const QString text = QString::fromStdString(data.dump(2));
        QGuiApplication::clipboard()->setText(text);
        framework::Application::toast(QStringLiteral("已复制当前话轮消息 (%1 字符)").arg(text.size()));
    } catch (const std::exception& error) {
        const auto* own = dynamic_cast<const framework::Error*>(&error);
        framework::Application::toast(QStringLiteral("复制失败: ") + (own ? own->message() : QString::fromUtf8(error.what())));
    }
}

QWidget* DebugInfoDialog::buildSystemPromptTab() {
    if (executionStore_ == nullptr) {
        return centredNotice(QStringLiteral("info_outline"), QStringLiteral("AgentExecutionStore 不可用"),
                             QStringLiteral("当前没有活动的沙箱，无法显示 Agent 相关信息"));
    }
    AgentExecutionStore* store = executionStore_;
    ProviderStore* provider = providerStore_.get();
    return new LiveTab(
        [store, provider] {
            const auto& colors = kit::scheme();
            const std::optional<AgenticAgent> agent = store->selectedBuiltinAgent().get();
            const std::optional<AgenticScenario> scenario = store->selectedScenario().get();
            QList<QWidget*> agentRows{
                buildDebugKeyValueRow(colors, QStringLiteral("Agent ID"), agent ? orNone(agent->id) : QStringLiteral("none")),
                buildDebugKeyValueRow(colors, QStringLiteral("Agent 名称"), agent ? orNone(agent->name) : QStringLiteral("none")),
                buildDebugKeyValueRow(colors, QStringLiteral("可用工具数"), QString::number(agent ? agent->tools.size() : 0)),
                buildDebugKeyValueRow(colors, QStringLiteral("工具列表"),
                                      agent ? agent->tools.mid(0, 20).join(QStringLiteral(", ")) : QStringLiteral("none"))};
            if (agent && agent->tools.size() > 20) {
                agentRows.append(buildDebugKeyValueRow(colors, QString(),
                                                       QStringLiteral("... 还有 %1 个工具").arg(agent->tools.size() - 20)));
            }
            QList<QWidget*> cards{buildDebugInfoCard(colors, agentRows, QStringLiteral("smart_toy_outlined"), QStringLiteral("当前 Agent"))};
            cards.append(buildDebugInfoCard(
                colors,
                {buildDebugKeyValueRow(colors, QStringLiteral("Scenario ID"), scenario ? orNone(scenario->scenarioId) : QStringLiteral("none")),
                 buildDebugKeyValueRow(colors, QStringLiteral("Scenario 名称"), scenario ? orNone(scenario->scenarioName) : QStringLiteral("none")),
                 buildDebugKeyValueRow(colors, QStringLiteral("Scenario 版本"), scenario ? orNone(scenario->version) : QStringLiteral("none")),
                 buildDebugKeyValueRow(colors, QStringLiteral("输出格式"),
                                       scenario ? scenarioOutputFormatName(scenario->output.format) : QStringLiteral("none"))},
                QStringLiteral("schema_outlined"), QStringLiteral("当前 Scenario")));
            std::optional<Model> model;
            if (provider) {
                model = provider->currentModel().get();
            }
            cards.append(buildDebugInfoCard(
                colors,
                {buildDebugKeyValueRow(colors, QStringLiteral("Provider"), model ? model->providerID : QStringLiteral("volcengine")),
                 buildDebugKeyValueRow(colors, QStringLiteral("Model ID"), model ? model->id : QStringLiteral("default")),
                 buildDebugKeyValueRow(colors, QStringLiteral("Model 名称"), model ? model->name : QStringLiteral("unknown"))},
                QStringLiteral("psychology"), QStringLiteral("当前模型")));
            const QString prompt = store->effectiveSystemPrompt();
            cards.append(buildDebugExpandableCard(colors, prompt.isEmpty() ? QStringLiteral("(无系统提示词)") : prompt,
                                                  QStringLiteral("description"),
                                                  QStringLiteral("系统提示词 (%1 字符)").arg(prompt.size())));
            const QString extension = store->systemPromptExtension().get();
            if (!extension.isEmpty()) {
                cards.append(buildDebugExpandableCard(colors, extension, QStringLiteral("edit_note"),
                                                      QStringLiteral("提示词扩展 (%1 字符)").arg(extension.size())));
            }
            return scrollingList(cards, 16);
        },
        {&store->selectedBuiltinAgent(), &store->selectedScenario(), &store->systemPromptExtension(),
         provider ? &provider->currentModel() : nullptr});
}

QWidget* DebugInfoDialog::buildUserInputsTab() {
    return buildMessagesTab(QStringLiteral("user"), QStringLiteral("暂无用户输入"));
}

QWidget* DebugInfoDialog::buildAssistantRepliesTab() {
    return buildMessagesTab(QStringLiteral("assistant"), QStringLiteral("暂无助手回复"));
}

// The messages of one role as numbered cards, live with the store.
QWidget* DebugInfoDialog::buildMessagesTab(const QString& role, const QString& emptyText) {
    MessageStore* store = &messageStore_;
    const bool assistant = role == u"assistant";
    return new LiveTab(
        [store, role, emptyText, assistant] {
            const auto& colors = kit::scheme();
            QList<QWidget*> cards;
            for (const ChatMessage& message : store->messages().get()) {
                if (message.role == role) {
                    cards.append(buildDebugMessageCard(colors, int(cards.size()) + 1, message, assistant));
                }
            }
            return cards.isEmpty() ? buildDebugEmptyState(colors, emptyText) : scrollingList(cards);
        },
        {&store->messages()});
}

QWidget* DebugInfoDialog::buildToolsParamsTab() {
    MessageStore* store = &messageStore_;
    return new LiveTab(
        [store] {
            const auto& colors = kit::scheme();
            const QList<SentToolsRecord>& history = store->sentToolsHistory().get();
            QList<QWidget*> cards;
            for (qsizetype i = 0; i < history.size(); ++i) {
                cards.append(buildDebugSentToolsCard(colors, history[history.size() - 1 - i], int(i) + 1));
            }
            return cards.isEmpty() ? buildDebugEmptyState(colors, QStringLiteral("暂无 Tools 参数记录")) : scrollingList(cards);
        },
        {&store->sentToolsHistory()});
}

QWidget* DebugInfoDialog::buildToolCallsTab() {
    MessageStore* store = &messageStore_;
    return new LiveTab(
        [store] {
            const auto& colors = kit::scheme();
            const QList<ToolCallRecord>& calls = store->toolCallHistory().get();
            if (calls.isEmpty() && store->toolExecutionHistory().get().isEmpty()) {
                return buildDebugEmptyState(colors, QStringLiteral("暂无函数调用记录"));
            }
            const auto succeeded = std::count_if(calls.begin(), calls.end(), [](const ToolCallRecord& r) { return r.isSuccess; });
            QList<QWidget*> children{
                buildDebugInfoCard(colors,
                                   {buildDebugKeyValueRow(colors, QStringLiteral("总调用次数"), QString::number(calls.size())),
                                    buildDebugKeyValueRow(colors, QStringLiteral("成功"), QString::number(succeeded)),
                                    buildDebugKeyValueRow(colors, QStringLiteral("失败"), QString::number(calls.size() - succeeded))},
                                   QStringLiteral("bar_chart"), QStringLiteral("调用统计")),
                kit::gap(8), kit::text(QStringLiteral("调用记录"), {.size = 14, .color = colors.onSurface, .weight = 600})};
            for (qsizetype i = calls.size() - 1; i >= 0; --i) {
                children.append(buildDebugToolCallRecordCard(colors, calls[i]));
            }
            return scrollingList(children, 6);
        },
        {&store->toolCallHistory(), &store->toolExecutionHistory()});
}

QWidget* DebugInfoDialog::buildHarnessInstallTab() {
    return new HarnessInstallPanel(registry_.get());
}

QWidget* DebugInfoDialog::buildAgentSwitchingTab() {
    if (executionStore_ == nullptr) {
        return buildDebugEmptyState(kit::scheme(), QStringLiteral("AgentExecutionStore 不可用，无法切换智能体"));
    }
    AgentExecutionStore* store = executionStore_;
    return new LiveTab(
        [store] {
            const auto& colors = kit::scheme();
            const std::optional<AgenticAgent> current = store->selectedBuiltinAgent().get();
            QList<QWidget*> children;
            auto* currentBox = new QWidget;
            auto* currentLayout = new QVBoxLayout(currentBox);
            currentLayout->setContentsMargins(0, 0, 0, 0);
            currentLayout->addWidget(kit::row({kit::icon(QStringLiteral("smart_toy_outlined"), colors.primary, 18),
                                               kit::text(QStringLiteral("当前智能体"), {.size = 13, .color = colors.primary, .weight = 600}),
                                               nullptr},
                                              6));
            QLabel* name = kit::text(current ? current->name : QStringLiteral("未选择"), {.size = 15, .color = colors.onSurface, .weight = 600});
            name->setObjectName(QStringLiteral("currentAgent"));
            currentLayout->addWidget(name);
            if (current && !current->description.isEmpty()) {
                QLabel* description = kit::text(current->description, {.size = 12, .color = colors.onSurfaceVariant});
                description->setMaximumHeight(description->fontMetrics().lineSpacing() * 3 + 2);
                currentLayout->addWidget(description);
            }
            framework::BoxDecoration tint;
            tint.fill = kit::withAlpha(colors.primary, 0.08);
            tint.radii = framework::CornerRadii::all(10);
            children.append(kit::box(currentBox, tint, framework::EdgeInsets::all(12)));
            QList<AgenticAgent> agents = store->agentRegistry().getAllAgents();
            std::sort(agents.begin(), agents.end(), [](const AgenticAgent& a, const AgenticAgent& b) { return a.name < b.name; });
            QLabel* countLine = kit::text(QStringLiteral("可切换智能体 (%1)").arg(agents.size()),
                                          {.size = 13, .color = colors.onSurface, .weight = 600});
            countLine->setObjectName(QStringLiteral("agentCount"));
            children.append(countLine);
            for (const AgenticAgent& agent : agents) {
                const bool isCurrent = current && current->id == agent.id;
                auto* row = new QWidget;
                auto* rowLayout = new QHBoxLayout(row);
                rowLayout->setContentsMargins(8, 6, 8, 6);
                rowLayout->addWidget(kit::icon(isCurrent ? QStringLiteral("check") : QStringLiteral("person_outline"),
                                               isCurrent ? colors.primary : colors.onSurfaceVariant, 20));
                auto* texts = new QVBoxLayout;
                texts->addWidget(kit::text(agent.name, {.size = 13, .color = isCurrent ? colors.primary : colors.onSurface,
                                                        .weight = isCurrent ? 600 : 400}));
                if (!agent.description.isEmpty()) {
                    QLabel* description = kit::text(agent.description, {.size = 11, .color = colors.onSurfaceVariant, .wrap = false});
                    description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                    texts->addWidget(description);
                }
                rowLayout->addLayout(texts, 1);
                if (!agent.keywords.isEmpty()) {
                    QLabel* keywords = kit::text(agent.keywords.mid(0, 3).join(QStringLiteral(", ")),
                                                 {.size = 11, .color = colors.onSurfaceVariant, .wrap = false});
                    keywords->setFixedWidth(120);
                    rowLayout->addWidget(keywords);
                }
                if (isCurrent) {
                    row->setEnabled(false);
                    row->setObjectName(QStringLiteral("agentRow:") + agent.id);
                    children.append(row);
                } else {
                    const QString id = agent.id, agentName = agent.name;
                    auto* clickable = new kit::Clickable(row, [store, id, agentName] {
                        store->selectBuiltinAgent(id);
                        framework::Application::toast(QStringLiteral("已切换到: ") + agentName);
                    });
                    clickable->setObjectName(QStringLiteral("agentRow:") + agent.id);
                    children.append(clickable);
                }
            }
            return scrollingList(children, 8);
        },
        {&store->selectedBuiltinAgent()});
}

QWidget* DebugInfoDialog::buildSkillsTab() {
    if (registry_ && registry_->isPreloaded()) {
        return new NamespaceSkillsPanel(*registry_, scope_);
    }
    if (!registryStore_) {
        return centredNotice(QStringLiteral("auto_awesome"), QStringLiteral("技能系统尚未初始化"),
                             QStringLiteral("请在登录后重新打开调试面板"));
    }
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new SkillAvailablePanel(*registryStore_, registry_.get()), 2);
    auto* divider = new QWidget;
    divider->setFixedWidth(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(kit::scheme().outlineVariant.name()));
    row->addWidget(divider);
    row->addWidget(new SkillCallHistoryPanel, 3);
    return holder;
}

QWidget* DebugInfoDialog::buildFullMessagesTab() {
    MessageStore* store = &messageStore_;
    return new LiveTab(
        [store] {
            const auto& colors = kit::scheme();
            QList<QWidget*> cards;
            int index = 0;
            for (const ChatMessage& message : store->messages().get()) {
                cards.append(buildDebugFullMessageCard(colors, message, ++index));
            }
            return cards.isEmpty() ? buildDebugEmptyState(colors, QStringLiteral("暂无消息记录")) : scrollingList(cards);
        },
        {&store->messages()});
}

QWidget* DebugInfoDialog::buildResourceObservabilityTab() {
    if (!observabilityStore_) {
        return buildDebugEmptyState(kit::scheme(), QStringLiteral("ResourceObservabilityStore 未注册"));
    }
    return new ResourceObservabilityView(*observabilityStore_);
}

ResourceObservabilityView::ResourceObservabilityView(const ResourceObservabilityStore& store, QWidget* parent)
    : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("resourceObservabilityView"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(16, 16, 16, 16);
    rebuild();
}

void ResourceObservabilityView::setTreeMode(bool tree) {
    if (tree == treeMode_) {
        return;
    }
    treeMode_ = tree;
    rebuild();
}

void ResourceObservabilityView::toggleNode(const QString& id) {
    if (!expanded_.remove(id)) {
        expanded_.insert(id);
    }
    rebuild();
}

namespace {

QWidget* statChip(const QString& label, const QString& value, const QColor& colour) {
    const auto& colors = kit::scheme();
    QLabel* valueLabel = kit::text(value, {.size = 18, .color = colour.isValid() ? colour : colors.primary, .weight = 700});
    valueLabel->setObjectName(QStringLiteral("stat:") + label);
    return kit::column({valueLabel, kit::text(label, {.size = 11, .color = colors.onSurfaceVariant})}, 2);
}

QWidget* dimensionCard(const QString& title, const QList<QPair<QString, int>>& counts) {
    const auto& colors = kit::scheme();
    auto* chips = new QWidget;
    auto* flow = new framework::FlowLayout(chips, 6, 6);
    for (const auto& [key, count] : counts) {
        flow->addWidget(kit::chip(QStringLiteral("%1: %2").arg(key).arg(count), colors.primary, 0.1, false, 11));
    }
    QWidget* card = buildDebugInfoCard(colors, {chips}, QStringLiteral("insert_chart_outlined"), title);
    card->setObjectName(QStringLiteral("dimension:") + title);
    return card;
}

QList<QPair<QString, int>> pairsOf(const QHash<QString, int>& counts) {
    QList<QPair<QString, int>> pairs;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        pairs.append({it.key(), it.value()});
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

QString callLabel(const ResourceCallRecord& call) {
    QString text = call.resourceUrn;
    if (call.duration) {
        text += QStringLiteral(" · %1ms").arg(call.duration->count() / 1000);
    }
    return text + (call.success ? QStringLiteral(" · 成功") : QStringLiteral(" · 失败"));
}

}  // namespace

QWidget* ResourceObservabilityView::buildListSection() {
    const auto& colors = kit::scheme();
    const QList<ResourceCallRecord> history = store_.callHistory().mid(0, 20);
    if (history.isEmpty()) {
        return buildDebugEmptyState(colors, QStringLiteral("暂无调用记录"));
    }
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kit::text(QStringLiteral("最近 20 条调用记录"), {.size = 13, .color = colors.onSurface, .weight = 600}));
    for (const ResourceCallRecord& call : history) {
        QLabel* row = kit::text(callLabel(call), {.size = 12, .color = call.success ? colors.onSurface : colors.error, .mono = true});
        row->setObjectName(QStringLiteral("callRow"));
        layout->addWidget(row);
    }
    return holder;
}

QWidget* ResourceObservabilityView::buildTreeSection() {
    const auto& colors = kit::scheme();
    const QList<ResourceCallNode> tree = store_.buildCausalTree();
    if (tree.isEmpty()) {
        return buildDebugEmptyState(colors, QStringLiteral("暂无调用记录"));
    }
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(kit::text(QStringLiteral("调用因果树"), {.size = 13, .color = colors.onSurface, .weight = 600}));
    std::function<void(const ResourceCallNode&, int)> add = [&](const ResourceCallNode& node, int depth) {
        const bool expanded = expanded_.contains(node.id);
        const bool hasChildren = !node.children.isEmpty();
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(8, 4, 8, 4);
        rowLayout->addWidget(kit::icon(depth == 0 ? QStringLiteral("folder_open_outlined") : QStringLiteral("person_outline"),
                                       colors.primary, 18));
        const QString label = node.record ? callLabel(*node.record) : node.label;
        rowLayout->addWidget(kit::text(label, {.size = 12, .color = colors.onSurface}), 1);
        if (hasChildren) {
            rowLayout->addWidget(kit::icon(expanded ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"),
                                           colors.onSurfaceVariant, 18));
        }
        framework::BoxDecoration frame;
        frame.fill = colors.surfaceContainerLow;
        frame.radii = framework::CornerRadii::all(6);
        QWidget* card = kit::box(row, frame, framework::EdgeInsets::all(0));
        QWidget* shown = card;
        if (hasChildren) {
            const QString id = node.id;
            shown = new kit::Clickable(card, [this, id] {
                QMetaObject::invokeMethod(this, [this, id] { toggleNode(id); }, Qt::QueuedConnection);
            });
        }
        shown->setObjectName(QStringLiteral("node:") + node.id);
        auto* indented = new QWidget;
        auto* indent = new QHBoxLayout(indented);
        indent->setContentsMargins(16 * depth, 0, 0, 0);
        indent->addWidget(shown);
        layout->addWidget(indented);
        if (expanded && hasChildren) {
            for (const ResourceCallNode& child : node.children) {
                add(child, depth + 1);
            }
        }
    };
    for (const ResourceCallNode& root : tree) {
        add(root, 0);
    }
    return holder;
}

void ResourceObservabilityView::rebuild() {
    if (body_) {
        retireWidget(body_);
    }
    const auto& colors = kit::scheme();
    body_ = new QWidget;
    auto* layout = new QVBoxLayout(body_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* tree = new QPushButton(framework::svgIcon(framework::materialIconPath(QStringLiteral("schema_outlined")), colors.primary),
                                 QStringLiteral("树形"));
    auto* list = new QPushButton(framework::svgIcon(framework::materialIconPath(QStringLiteral("list")), colors.primary),
                                 QStringLiteral("列表"));
    tree->setObjectName(QStringLiteral("treeMode"));
    list->setObjectName(QStringLiteral("listMode"));
    for (QPushButton* button : {tree, list}) {
        button->setCheckable(true);
        button->setFlat(true);
    }
    tree->setChecked(treeMode_);
    list->setChecked(!treeMode_);
    connect(tree, &QPushButton::clicked, this, [this] {
        QMetaObject::invokeMethod(this, [this] { setTreeMode(true); }, Qt::QueuedConnection);
    });
    connect(list, &QPushButton::clicked, this, [this] {
        QMetaObject::invokeMethod(this, [this] { setTreeMode(false); }, Qt::QueuedConnection);
    });
    layout->addWidget(kit::row({kit::text(QStringLiteral("调用记录"), {.size = 16, .color = colors.onSurface, .weight = 600}), nullptr,
                                tree, list},
                               4));
    auto* stats = new QWidget;
    auto* flow = new framework::FlowLayout(stats, 24, 8);
    flow->addWidget(statChip(QStringLiteral("总调用"), QString::number(store_.totalCalls()), QColor()));
    flow->addWidget(statChip(QStringLiteral("成功"), QString::number(store_.succeededCalls()), QColor(0x4C, 0xAF, 0x50)));
    flow->addWidget(statChip(QStringLiteral("失败"), QString::number(store_.failedCalls()), QColor(0xF4, 0x43, 0x36)));
    if (const auto average = store_.averageDuration()) {
        flow->addWidget(statChip(QStringLiteral("平均耗时"), QStringLiteral("%1ms").arg(average->count() / 1000), QColor()));
    }
    layout->addWidget(buildDebugInfoCard(colors, {stats}, QStringLiteral("insert_chart_outlined"), QStringLiteral("统计")));
    const auto byType = store_.statsByType();
    if (!byType.empty()) {
        QList<QPair<QString, int>> pairs;
        for (const auto& [type, count] : byType) {
            pairs.append({models::resourceTypeName(type), count});
        }
        layout->addWidget(dimensionCard(QStringLiteral("按类型"), pairs));
    }
    if (const auto counts = store_.statsBySession(); !counts.isEmpty()) {
        layout->addWidget(dimensionCard(QStringLiteral("按会话"), pairsOf(counts)));
    }
    if (const auto counts = store_.statsByKivo(); !counts.isEmpty()) {
        layout->addWidget(dimensionCard(QStringLiteral("按 Kivo"), pairsOf(counts)));
    }
    if (const auto counts = store_.statsByAgent(); !counts.isEmpty()) {
        layout->addWidget(dimensionCard(QStringLiteral("按 Agent"), pairsOf(counts)));
    }
    layout->addWidget(treeMode_ ? buildTreeSection() : buildListSection());
    layout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body_);
    body_ = scroll;
    layout_->addWidget(scroll);
}

QColor namespaceColour(const QString& key) {
    if (key.startsWith(QStringLiteral("system:"))) {
        return QColor(0x21, 0x96, 0xF3);
    }
    if (key == u"account") {
        return QColor(0x9C, 0x27, 0xB0);
    }
    if (key.startsWith(QStringLiteral("kivo:"))) {
        return QColor(0x4C, 0xAF, 0x50);
    }
    return QColor(0x9E, 0x9E, 0x9E);
}

NamespaceSkillGroup::NamespaceSkillGroup(QString key, QList<TaggedSkillInfo> skills, QHash<QString, int> callCounts,
                                         bool initiallyExpanded, QWidget* parent)
    : QWidget(parent), key_(std::move(key)), skills_(std::move(skills)), callCounts_(std::move(callCounts)),
      expanded_(initiallyExpanded) {
    setObjectName(QStringLiteral("namespaceGroup:") + key_);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    if (skills_.isEmpty()) {
        setFixedSize(0, 0);
        return;
    }
    rebuild();
}

void NamespaceSkillGroup::toggle() {
    expanded_ = !expanded_;
    rebuild();
}

void NamespaceSkillGroup::rebuild() {
    if (body_) {
        retireWidget(body_);
    }
    const auto& colors = kit::scheme();
    const QColor colour = namespaceColour(key_);
    body_ = new QWidget;
    auto* layout = new QVBoxLayout(body_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    framework::BoxDecoration tint;
    tint.fill = kit::withAlpha(colour, 0.12);
    tint.radii = framework::CornerRadii::all(4);
    QWidget* keyBox = kit::box(kit::text(key_, {.size = 12, .color = colour, .weight = 600, .mono = true, .wrap = false}), tint,
                               framework::EdgeInsets::symmetric(6, 2));
    auto* header = new kit::Clickable(
        kit::row({kit::icon(expanded_ ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"), colour, 18), keyBox,
                  kit::text(QStringLiteral("%1 技能").arg(skills_.size()), {.size = 12, .color = colors.onSurfaceVariant}), nullptr},
                 6),
        [this] { QMetaObject::invokeMethod(this, [this] { toggle(); }, Qt::QueuedConnection); });
    header->setObjectName(QStringLiteral("groupHeader"));
    layout->addWidget(header);
    if (expanded_) {
        for (const TaggedSkillInfo& tagged : skills_) {
            layout->addWidget(new SkillInfoCard(tagged.skill, callCounts_.value(tagged.skill.name, 0), tagged.sourceType));
        }
    }
    layout_->addWidget(body_);
}

void installDebugInspector() {
    setDebugInspectorOpener([](QWidget* context, AgentExecutionStore* executionStore, MessageStore& messageStore,
                               DebugSkillScope scope) {
        DebugInfoDialog::showDebugDialog(context, executionStore, messageStore, scope);
    });
}

}  // namespace qd::tessary
