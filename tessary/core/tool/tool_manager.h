#pragma once

#include "framework/core/json.h"
#include "tessary/core/permission/permission_ruleset.h"
#include "tessary/core/tool/tool_access_policy.h"
#include "tessary/core/tool/tool_context.h"
#include "tessary/core/tool/tool_execution_result.h"

#include <QSet>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qd::framework {
class Clock;
}

namespace qd::tessary {

class OutputTruncator;
class ToolConfirmation;
class ToolDefinition;
class ToolExecutionCache;
class ToolRegistry;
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

    void grantHostTools(const QStringList& toolIds);
    const QSet<QString>& grantedHostToolIds() const { return grantedHostToolIds_; }

    void setScenarioToolRules(std::optional<ScenarioToolRules> rules);
    void setAccessPolicy(std::optional<ToolAccessPolicy> policy);
    // None: reads are allowed and everything else asks.
    void setPermissionRuleset(std::optional<PermissionRuleset> ruleset);
    // The answering agent's own rules: they can make an answer stricter, never more lenient.
    void setAgentPermission(std::optional<PermissionRuleset> rules);
    void setConfirmation(std::shared_ptr<ToolConfirmation> confirmation);
    // Called (not awaited) after a tool that changed files.
    void setWorkspaceRefresh(std::function<void()> refresh);
    // Folders outside the working directory that host-mode tools may use too.
    void setRegisteredFolders(const QStringList& folders);

    std::optional<QString> workingDirectory() const { return workingDirectory_; }
    void updateWorkingDirectory(const QString& directory);
    // Makes and initialises a file system rooted at `workspacePath` and registers the tools on it.
    void initializeVFS(const QString& sessionId, const QString& workspacePath);
    void setVFSContext(std::shared_ptr<VFSContext> context);
    std::shared_ptr<VFSContext> vfsContext() const { return vfsContext_; }
    bool hasVFS() const;

    void beginExecution(const QString& executionId);
    void endExecution(const QString& executionId);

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
    std::optional<PermissionRuleset> agentRules_;
    std::shared_ptr<ToolConfirmation> confirmation_;
    std::function<void()> workspaceRefresh_;
    QStringList registeredFolders_;
    QSet<QString> grantedHostToolIds_;
    std::map<QString, std::shared_ptr<ToolDefinition>> grantedHostTools_;
    std::shared_ptr<VFSContext> vfsContext_;
    std::optional<QString> workingDirectory_;
    bool initialized_ = false;
    // Lets a call that resumes after the manager is gone notice it.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace qd::tessary
