#pragma once

#include "framework/core/json.h"
#include "tessary/core/permission/permission_ruleset.h"
#include "tessary/core/tool/tool_access_policy.h"
#include "tessary/core/tool/tool_context.h"
#include "tessary/core/tool/tool_execution_result.h"
#include "tessary/core/tool/tools/web_tool_settings.h"

#include <QSet>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

class ActivationContext;
class AgentExecutor;
class AgentRegistry;
class CapabilityNegotiator;
class KbContextProvider;
class SkillActivationManager;
class OutputTruncator;
struct QuestionRequest;
struct ScenarioResolution;
class ToolConfirmation;
class ToolDialogService;
class ToolDefinition;
class ToolExecutionCache;
class ToolRegistry;
class TodoListStore;
class VFSContext;

// The tool lists of the scenario in force, as far as the manager needs them.
struct ScenarioToolRules {
    QString scenarioId;
    // Empty means every tool.
    QStringList tools;
    QStringList deniedTools;
};

// The tool hub of one sandbox: registers the built-in tools, decides whether a call may run (scenario,
// host policy and grants, permission rules with the user's answer), runs it, caches read-only results
// and drops the cached reads a write makes stale.
class ToolManager {
public:
    explicit ToolManager(framework::Clock& clock);
    ~ToolManager();
    ToolManager(const ToolManager&) = delete;
    ToolManager& operator=(const ToolManager&) = delete;

    QCoro::Task<> initialize();
    bool isInitialized() const { return initialized_; }

    // Unknown tools raise ToolNotFoundException, refused arguments ToolValidationException; denied
    // calls and guarded paths are error results. Exceptions of the tool pass on unchanged.
    QCoro::Task<ToolExecutionResult> executeTool(QString toolName, framework::Json params,
                                                 ToolContext context);

    std::shared_ptr<ToolDefinition> getTool(const QString& id) const;
    bool hasTool(const QString& id) const { return getTool(id) != nullptr; }
    // Host pages' own tools.
    void registerTool(std::shared_ptr<ToolDefinition> tool);
    bool unregisterTool(const QString& id);
    QStringList toolIds() const;

    // Registered tools in order (all when `agentTools` is none, else those listed), then host-granted
    // ones not yet present, without the tools the denial rules refuse.
    std::vector<std::shared_ptr<ToolDefinition>> getToolsForAgent(
        const std::optional<QStringList>& agentTools) const;
    // The tools in chat-completion function form.
    framework::Json toolFunctions(const std::optional<QStringList>& agentTools) const;

    // Grants stay for the manager's life; a granted tool registered at grant time is registered again
    // after every rebuild of the registry.
    void grantHostTools(const QStringList& toolIds);
    // In the order granted.
    const QStringList& grantedHostToolIds() const { return grantedHostToolIds_; }

    void setScenarioToolRules(std::optional<ScenarioToolRules> rules);
    // The tool lists of the resolution's scenario; null clears them.
    void setScenarioResolution(const ScenarioResolution* resolution);
    void setAccessPolicy(std::optional<ToolAccessPolicy> policy);
    // The rules the one permission check reads at every call: the sandbox's permission store. A
    // ruleset set directly wins; with neither, reads are allowed and everything else asks.
    void setPermissionSource(std::function<std::optional<PermissionRuleset>()> source);
    void setPermissionRuleset(std::optional<PermissionRuleset> ruleset);
    // The answering agent's own rules: they can make an answer stricter, never more lenient.
    void setAgentPermission(std::optional<PermissionRuleset> rules);
    void setConfirmation(std::shared_ptr<ToolConfirmation> confirmation);
    // Where the agent loop asks its questions (the repetition guard, the step limit).
    void setDialogService(std::shared_ptr<ToolDialogService> dialogs) { dialogs_ = std::move(dialogs); }
    std::shared_ptr<ToolDialogService> dialogService() const { return dialogs_; }

    // What sub-agent runs of the task tool use: the executor, the registry (both may be null; not
    // owned) and the model, "<providerId>/<modelId>" when both are given.
    void setAgentDependencies(AgentExecutor* executor, AgentRegistry* agentRegistry,
                              std::optional<QString> modelId, std::optional<QString> providerId);
    std::optional<QString> currentModelId() const { return currentModelId_; }
    AgentExecutor* agentExecutor() const { return agentExecutor_; }
    AgentRegistry* agentRegistry() const { return agentRegistry_; }
    // The question tool's ask-user callback: the chat's message store sets it (none: the tool
    // answers that it is not configured).
    using QuestionAsker = std::function<QCoro::Task<QString>(QuestionRequest)>;
    void setQuestionAsker(QuestionAsker asker);
    // Called (not awaited) after a tool that changed files.
    void setWorkspaceRefresh(std::function<void()> refresh);
    // Folders outside the working directory that host-mode tools may use too.
    void setRegisteredFolders(const QStringList& folders);

    // The to-do list the to-do tools work on (the sandbox's); without one the manager keeps its own.
    // Takes effect when the tools are registered next.
    void setTodoListStore(std::shared_ptr<TodoListStore> store);
    std::shared_ptr<TodoListStore> todoListStore();
    // Settings of webfetch and websearch; without them the deployment settings apply. Takes effect
    // when the tools are registered next.
    void setWebToolSettings(WebToolSettings settings) { webSettings_ = std::move(settings); }

    std::optional<QString> workingDirectory() const { return workingDirectory_; }
    // Points the process's path resolver at the directory, empties the cache and registers the tools
    // again there (granted tools included).
    void updateWorkingDirectory(const QString& directory);
    // Makes a file system rooted at `workspacePath` (inbox read-only, 50 MiB files, no .exe, .dll,
    // .so or .sh written through its adapter), initialises it and registers the tools on it. A failure
    // is logged and leaves no file system; it never reaches the caller.
    void initializeVFS(const QString& sessionId, const QString& workspacePath);
    void setVFSContext(std::shared_ptr<VFSContext> context);
    std::shared_ptr<VFSContext> vfsContext() const { return vfsContext_; }
    bool hasVFS() const;

    // Skill loading: a knowledge-base provider (16384 characters per knowledge base) and an
    // activation manager are built over the negotiator and its registry.
    void setNegotiator(std::shared_ptr<CapabilityNegotiator> negotiator);
    const std::shared_ptr<CapabilityNegotiator>& negotiator() const { return negotiator_; }
    const std::shared_ptr<KbContextProvider>& kbContextProvider() const { return kbProvider_; }
    const std::shared_ptr<SkillActivationManager>& skillActivationManager() const { return activationManager_; }
    // The session's root activation context; skill loads open their contexts below it.
    void setRootActivationContext(std::shared_ptr<ActivationContext> context);
    const std::shared_ptr<ActivationContext>& rootActivationContext() const { return rootActivation_; }

    // The active assistant workspace and agent, for the skill tool.
    void setKivoId(std::optional<QString> kivoId);
    const std::optional<QString>& kivoId() const { return kivoId_; }
    void updateActiveAgent(std::optional<QString> agentId);
    const std::optional<QString>& activeAgent() const { return activeAgent_; }

    // A turn's tool execution scope: the transcript and baseline grants of the execution end with it.
    void beginExecution(const QString& executionId);
    // Ending one that is not open (ended twice, never begun) is logged as a warning.
    void endExecution(const QString& executionId);
    int openExecutionCount() const { return int(openExecutions_.size()); }

    ToolExecutionCache& cache();
    std::shared_ptr<const OutputTruncator> truncator() const { return truncator_; }
    // The denial text for a tool, or none when it may be offered.
    std::optional<QString> toolDenialMessage(const QString& toolName) const;

    static bool isReadOnlyTool(const QString& id);
    static bool isFileMutatingTool(const QString& id);
    static bool toolMayUseVirtualPaths(const QString& id);
    static QStringList collectVirtualPathValues(const framework::Json& value);

private:
    void registerBuiltinTools(std::optional<QString> workingDirectory);
    // Clears the registry, registers the built-in tools and then the granted ones again.
    void rebuildRegistry();
    void restoreHostGrantedTools();
    ToolRegistry& registry() const;
    QCoro::Task<std::optional<ToolExecutionResult>> checkPermission(QString toolName, framework::Json params,
                                                                    ToolContext context, QStringList touched);
    ToolExecutionResult sanitize(ToolExecutionResult result, const ToolContext& context) const;

    framework::Clock& clock_;
    std::shared_ptr<const OutputTruncator> truncator_;
    std::unique_ptr<ToolRegistry> registry_;
    std::unique_ptr<ToolExecutionCache> cache_;
    std::optional<ScenarioToolRules> scenario_;
    std::optional<ToolAccessPolicy> accessPolicy_;
    std::optional<PermissionRuleset> ruleset_;
    std::function<std::optional<PermissionRuleset>()> permissionSource_;
    std::optional<PermissionRuleset> agentRules_;
    std::shared_ptr<ToolConfirmation> confirmation_;
    std::shared_ptr<ToolDialogService> dialogs_;
    AgentExecutor* agentExecutor_ = nullptr;
    AgentRegistry* agentRegistry_ = nullptr;
    std::optional<QString> currentModelId_;
    QuestionAsker questionAsker_;
    std::function<void()> workspaceRefresh_;
    QStringList registeredFolders_;
    QStringList grantedHostToolIds_;
    QSet<QString> openExecutions_;
    QList<std::pair<QString, std::shared_ptr<ToolDefinition>>> grantedHostTools_;
    std::optional<QString> kivoId_;
    std::optional<QString> activeAgent_;
    std::shared_ptr<VFSContext> vfsContext_;
    std::shared_ptr<CapabilityNegotiator> negotiator_;
    std::shared_ptr<KbContextProvider> kbProvider_;
    std::shared_ptr<SkillActivationManager> activationManager_;
    std::shared_ptr<ActivationContext> rootActivation_;
    std::shared_ptr<TodoListStore> todoStore_;
    std::optional<WebToolSettings> webSettings_;
    std::optional<QString> workingDirectory_;
    bool initialized_ = false;
    // Lets a call that resumes after the manager is gone notice it.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace qd::tessary
