#pragma once

#include "framework/core/json.h"
#include "tessary/core/registry/namespaced_resources.h"
#include "tessary/widgets/debug/debug_skill_scope.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

class QTabWidget;
class QVBoxLayout;

namespace qd::tessary {

class AgentExecutionStore;
class MessageStore;
class ProviderStore;
class ResourceObservabilityStore;
class ResourceRegistry;
class ResourceRegistryStore;

// The debug inspector: a large dialog in which an administrator looks inside one chat pane's
// conversation through ten tabs (system prompt, user inputs, assistant replies, tools sent, tool
// calls, harness install, agents, skills, all messages, resource calls). "复制话轮" copies the
// conversation's state as one JSON document, after asking: it holds the whole conversation.
class DebugInfoDialog : public QWidget {
    Q_OBJECT

public:
    // `executionStore` may be null; the stores outlive the dialog.
    DebugInfoDialog(AgentExecutionStore* executionStore, MessageStore& messageStore, DebugSkillScope scope,
                    QWidget* parent = nullptr);
    ~DebugInfoDialog() override;

    // Opens the dialog over the window of `context` when the signed-in account is an administrator
    // or super administrator (checked here, whoever calls), and returns at once; null when refused.
    static DebugInfoDialog* showDebugDialog(QWidget* context, AgentExecutionStore* executionStore,
                                            MessageStore& messageStore, DebugSkillScope scope);

    QTabWidget* tabs() const { return tabs_; }
    DebugSkillScope scope() const { return scope_; }
    // Asks, then copies the turn data to the clipboard; `ask` false skips the question (tests).
    QCoro::Task<> copyCurrentTurnMessages(bool ask = true);

private:
    QWidget* buildHeader();
    QWidget* buildSystemPromptTab();
    QWidget* buildUserInputsTab();
    QWidget* buildAssistantRepliesTab();
    QWidget* buildMessagesTab(const QString& role, const QString& emptyText);
    QWidget* buildToolsParamsTab();
    QWidget* buildToolCallsTab();
    QWidget* buildHarnessInstallTab();
    QWidget* buildAgentSwitchingTab();
    QWidget* buildSkillsTab();
    QWidget* buildFullMessagesTab();
    QWidget* buildResourceObservabilityTab();

    AgentExecutionStore* executionStore_;
    MessageStore& messageStore_;
    DebugSkillScope scope_;
    std::shared_ptr<ProviderStore> providerStore_;
    std::shared_ptr<ResourceRegistryStore> registryStore_;
    std::shared_ptr<ResourceObservabilityStore> observabilityStore_;
    std::shared_ptr<ResourceRegistry> registry_;
    QTabWidget* tabs_ = nullptr;
};

// The turn data "复制话轮" copies, keys in this order: "timestamp", "agent", "scenario", "model",
// "systemPrompt", "messages", "toolCalls" (the total and the last 10 records), "toolsSent".
framework::Json gatherCurrentTurnData(const AgentExecutionStore* executionStore, const MessageStore& messageStore,
                                      const ProviderStore* providerStore, const QDateTime& now);
// ISO 8601 text of the local time, "2026-01-02T03:04:05.000".
QString debugIsoTime(const QDateTime& time);

// The inspector's "资源调用" tab: counters, counts by dimension and the calls as a recent list or a
// causal tree of session, agent and call.
class ResourceObservabilityView : public QWidget {
    Q_OBJECT

public:
    explicit ResourceObservabilityView(const ResourceObservabilityStore& store, QWidget* parent = nullptr);

    bool treeMode() const { return treeMode_; }
    void setTreeMode(bool tree);
    void toggleNode(const QString& id);
    const QSet<QString>& expanded() const { return expanded_; }
    void rebuild();

private:
    QWidget* buildListSection();
    QWidget* buildTreeSection();

    const ResourceObservabilityStore& store_;
    bool treeMode_ = false;
    QSet<QString> expanded_;
    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
};

// The colour of a namespace key: "system:…" blue, "account" purple, "kivo:…" green, else grey.
QColor namespaceColour(const QString& key);

// One collapsible group of the skill tab: the skills of one registry namespace under a header tinted
// by the kind of namespace. Shows nothing without skills.
class NamespaceSkillGroup : public QWidget {
    Q_OBJECT

public:
    NamespaceSkillGroup(QString key, QList<TaggedSkillInfo> skills, QHash<QString, int> callCounts,
                        bool initiallyExpanded, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    void toggle();

private:
    void rebuild();

    QString key_;
    QList<TaggedSkillInfo> skills_;
    QHash<QString, int> callCounts_;
    bool expanded_;
    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
};

// Makes the chat pane's "调试信息" command open DebugInfoDialog.
void installDebugInspector();

}  // namespace qd::tessary
