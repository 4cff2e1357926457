#pragma once

#include "framework/core/observable.h"
#include "tessary/core/agent/models/agent.h"
#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/core/scenario/scenario_resolution.h"
#include "tessary/core/vfs/vfs_context_manager.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

class AgentRegistry;
class AgentRouter;
class AgentService;
class ScenarioResourceSource;
class ToolManager;
class VFSContext;
struct AgentResult;

// One agent run in progress, as pickers would list it.
struct AgentExecution {
    QString agentId;
    QString task;

    bool operator==(const AgentExecution&) const = default;
};

// Which agent answers in one sandbox, which scenario is active and what system prompt the model
// receives. The conversation loop asks it for the agent of each user turn (`selectAgentForInput`),
// the scenario resolution and the effective system prompt; kit launchers bind a resolved scenario,
// select agents and set up the virtual file system through it. UI thread only.
class AgentExecutionStore : public QObject {
    Q_OBJECT

public:
    explicit AgentExecutionStore(framework::Clock& clock, QObject* parent = nullptr);
    ~AgentExecutionStore() override;

    const framework::Observable<std::optional<AgenticAgent>>& selectedAgent() const { return selectedAgent_; }
    const framework::Observable<std::optional<AgenticAgent>>& selectedBuiltinAgent() const {
        return selectedBuiltinAgent_;
    }
    const framework::Observable<std::optional<AgenticScenario>>& selectedScenario() const {
        return selectedScenario_;
    }
    // The list agent pickers show; plug-in registration and the assistant workspace page change it.
    framework::Observable<QList<AgenticAgent>>& agents() { return agents_; }
    const framework::Observable<QList<AgenticAgent>>& agents() const { return agents_; }
    const framework::Observable<QList<AgentExecution>>& runningAgents() const { return runningAgents_; }
    const framework::Observable<QList<std::shared_ptr<AgentResult>>>& agentResults() const {
        return agentResults_;
    }
    const framework::Observable<bool>& isExecutingAgents() const { return isExecutingAgents_; }
    const framework::Observable<QString>& systemPromptExtension() const { return systemPromptExtension_; }
    const framework::Observable<bool>& isAutoMode() const { return isAutoMode_; }
    const framework::Observable<std::optional<QString>>& lastAutoSelectedAgentId() const {
        return lastAutoSelectedAgentId_;
    }

    void selectAgent(const AgenticAgent& agent);
    void selectBuiltinAgent(const QString& agentId);
    void selectScenario(const AgenticScenario& scenario);
    void clearScenario();
    void setSystemPromptExtension(const QString& extension);
    void toggleAutoMode();
    // In auto mode the router's pick among the visible primary agents; otherwise, or when the
    // router has none, the selected built-in agent.
    std::optional<AgenticAgent> selectAgentForInput(const QString& input);
    void clearResults();
    // Never fails: a failure is logged and leaves no file system behind.
    QCoro::Task<> initializeVFS(QString sessionId, QString workspacePath);

    // Keeps the resolution; its resolved agent joins the registry.
    void bindScenarioResolution(const ScenarioResolution& resolution);
    // Only logged, nothing is kept: the sandbox's agent service is built on `agentRegistry()`.
    void setAgentService(const std::shared_ptr<AgentService>& service);

    AgentRegistry& agentRegistry() { return *registry_; }
    const AgentRegistry& agentRegistry() const { return *registry_; }
    const AgentRouter& agentRouter() const { return *router_; }
    void setToolManager(std::shared_ptr<ToolManager> toolManager);
    // Where initializeVFS gets its manager from; none restores the plain manager.
    void setVFSContextManagerFactory(VFSContextManagerFactory factory);

    bool hasVFS() const;
    std::shared_ptr<VFSContext> vfsContext() const;

    QList<AgenticAgent> allAgents() const;
    QList<AgenticScenario> allScenarios() const;
    std::optional<ScenarioResolution> effectiveScenarioResolution() const;
    std::optional<AgenticAgent> effectiveAgent() const;
    QString effectiveSystemPrompt() const;
    // The "## Scenario Context" section of a resolution ("" when it has nothing to say).
    QString scenarioContextSection(const ScenarioResolution& resolution) const;
    // "<current_time>\nDate & Time: 2026-05-04 14 (Monday)\n</current_time>" in local time.
    QString currentTimeBlock() const;

    QString toString() const;

private:
    void setError(const QString& message) const;
    std::shared_ptr<ScenarioResourceSource> resourceRegistry() const;

    framework::Clock& clock_;
    std::unique_ptr<AgentRegistry> registry_;
    std::unique_ptr<AgentRouter> router_;
    framework::Observable<std::optional<AgenticAgent>> selectedAgent_;
    framework::Observable<std::optional<AgenticAgent>> selectedBuiltinAgent_;
    framework::Observable<std::optional<AgenticScenario>> selectedScenario_;
    framework::Observable<QList<AgenticAgent>> agents_;
    framework::Observable<QList<AgentExecution>> runningAgents_;
    framework::Observable<QList<std::shared_ptr<AgentResult>>> agentResults_;
    framework::Observable<bool> isExecutingAgents_{false};
    framework::Observable<QString> systemPromptExtension_;
    framework::Observable<bool> isAutoMode_{false};
    framework::Observable<std::optional<QString>> lastAutoSelectedAgentId_;
    std::optional<ScenarioResolution> boundResolution_;
    std::shared_ptr<VFSContextManager> vfsManager_;
    QString vfsPromptExtension_;
    std::shared_ptr<ToolManager> toolManager_;
    VFSContextManagerFactory vfsFactory_;
};

}  // namespace qd::tessary
