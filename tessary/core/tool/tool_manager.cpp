#include "tessary/core/tool/tool_manager.h"

#include "framework/core/clock.h"
#include "tessary/core/logging.h"
#include "tessary/core/path/path_resolver.h"
#include "tessary/core/skills/activation_context.h"
#include "tessary/core/skills/capability_negotiator.h"
#include "tessary/core/permission/permission_checker.h"
#include "tessary/core/scenario/scenario_resolution.h"
#include "tessary/core/tool/host_scope.h"
#include "tessary/core/tool/tool_dialog_service.h"
#include "tessary/core/tool/tool_cache.h"
#include "tessary/core/tool/tool_confirmation.h"
#include "tessary/core/tool/tool_definition.h"
#include "tessary/core/tool/tool_errors.h"
#include "tessary/core/tool/tool_exceptions.h"
#include "tessary/core/tool/tool_params.h"
#include "tessary/core/tool/tool_registry.h"
#include "tessary/core/tool/tools/bash_tool.h"
#include "tessary/core/tool/tools/edit_tool.h"
#include "tessary/core/tool/tools/git_commit_tool.h"
#include "tessary/core/tool/tools/git_diff_tool.h"
#include "tessary/core/tool/tools/glob_tool.h"
#include "tessary/core/tool/tools/grep_tool.h"
#include "tessary/core/tool/tools/multiedit_tool.h"
#include "tessary/core/tool/tools/question_tool.h"
#include "tessary/core/tool/tools/read_document_baseline_tool.h"
#include "tessary/core/tool/tools/read_tool.h"
#include "tessary/core/tool/tools/read_transcript_tool.h"
#include "tessary/core/tool/tools/search_replace_tool.h"
#include "tessary/core/tool/tools/task_tool.h"
#include "tessary/core/tool/tools/todo_read_tool.h"
#include "tessary/core/tool/tools/todo_write_tool.h"
#include "tessary/core/tool/tools/web_fetch_tool.h"
#include "tessary/core/tool/tools/web_search_tool.h"
#include "tessary/core/tool/tools/write_tool.h"
#include "tessary/core/tool/truncation/output_truncator.h"
#include "tessary/core/vfs/vfs_context.h"
#include "tessary/stores/todo_list_store.h"
#include "framework/config/deployment_settings.h"
#include "tessary/core/vfs/vfs_path_transformer.h"
#include "tessary/core/vfs/vfs_path_utils.h"

#include <QFileInfo>

namespace qd::tessary {

using framework::Json;

namespace {

QString quoted(const QString& id) {
    return u'`' + id + u'`';
}

struct PermissionNeed {
    QString category;
    QStringList subjects;
    PermissionSubjectKind kind = PermissionSubjectKind::path;
};

// Workspace-relative forms of the touched paths, for matching rule patterns.
QStringList relativeSubjects(const QStringList& touched, const PathBoundary& boundary) {
    QStringList subjects;
    for (const QString& path : touched) {
        QString subject = path;
        for (const QString& root : boundary.roots()) {
            if (PathBoundary::isInside(path, root)) {
                subject = path == root ? QStringLiteral(".")
                                       : path.mid(root.endsWith(u'/') ? root.size() : root.size() + 1);
                break;
            }
        }
        subjects.append(subject);
    }
    return subjects;
}

PermissionNeed permissionNeed(const QString& toolName, const Json& params, const QStringList& touched,
                              const PathBoundary& boundary) {
    static const QSet<QString> reads{QStringLiteral("read_file"), QStringLiteral("glob"),
                                     QStringLiteral("grep"), QStringLiteral("git_diff")};
    static const QSet<QString> writes{QStringLiteral("edit_file"), QStringLiteral("multiedit"),
                                      QStringLiteral("git_commit")};
    const QStringList subjects = relativeSubjects(touched, boundary);
    if (reads.contains(toolName)) {
        return {QStringLiteral("read"), subjects};
    }
    if (writes.contains(toolName)) {
        return {QStringLiteral("write"), subjects};
    }
    if (toolName == u"write_file") {
        const bool exists = !touched.isEmpty() && QFileInfo::exists(touched.first());
        return {exists ? QStringLiteral("write") : QStringLiteral("create"), subjects};
    }
    if (toolName == u"search_and_replace") {
        bool dryRun = true;
        if (params.is_object() && params.contains("dryRun") && params["dryRun"].is_boolean()) {
            dryRun = params["dryRun"].get<bool>();
        }
        return {dryRun ? QStringLiteral("read") : QStringLiteral("write"), subjects};
    }
    if (toolName == u"bash") {
        return {QStringLiteral("bash"),
                {params::text(params, "command").value_or(QString())},
                PermissionSubjectKind::text};
    }
    return {QStringLiteral("tool"), {toolName}, PermissionSubjectKind::text};
}

}  // namespace

ToolManager::ToolManager(framework::Clock& clock)
    : clock_(clock), truncator_(std::make_shared<OutputTruncator>()) {}

ToolManager::~ToolManager() = default;

ToolRegistry& ToolManager::registry() const {
    if (!registry_) {
        const_cast<ToolManager*>(this)->registry_ = std::make_unique<ToolRegistry>();
    }
    return *registry_;
}

ToolExecutionCache& ToolManager::cache() {
    if (!cache_) {
        cache_ = std::make_unique<ToolExecutionCache>(clock_);
    }
    return *cache_;
}

QCoro::Task<> ToolManager::initialize() {
    if (initialized_) {
        qCDebug(lcTessary) << "ToolManager already initialized";
        co_return;
    }
    qCDebug(lcTessary) << "Initializing ToolManager...";
    registerBuiltinTools(workingDirectory_);
    initialized_ = true;
    qCInfo(lcTessary).noquote()
        << QStringLiteral("✅ ToolManager initialized with %1 tools").arg(registry().count());
}

void ToolManager::registerBuiltinTools(std::optional<QString> workingDirectory) {
    qCDebug(lcTessary).noquote() << QStringLiteral("📁 Registering tools with working directory: %1 (VFS: %2)")
                                        .arg(workingDirectory.value_or(QStringLiteral("null")),
                                             hasVFS() ? QStringLiteral("true") : QStringLiteral("false"));
    const HostScope scope{workingDirectory, registeredFolders_};
    ToolRegistry& tools = registry();
    // Catalogue order; the question, skill, task, memory and session-search tools join at their
    // places as they arrive.
    if (!webSettings_) {
        webSettings_ = WebToolSettings::fromDeployment(framework::DeploymentSettings::load());
    }
    tools.registerTool(std::make_shared<ReadTool>(scope, truncator_));
    tools.registerTool(std::make_shared<WriteTool>(scope));
    tools.registerTool(std::make_shared<EditTool>(scope));
    tools.registerTool(std::make_shared<BashTool>(scope));
    tools.registerTool(std::make_shared<GlobTool>(scope));
    tools.registerTool(std::make_shared<GrepTool>(scope));
    tools.registerTool(std::make_shared<GitCommitTool>(scope));
    tools.registerTool(std::make_shared<GitDiffTool>(scope));
    tools.registerTool(std::make_shared<SearchReplaceTool>(scope));
    WebFetchSettings fetch;
    fetch.allowedHosts = webSettings_->fetchAllowedHosts;
    fetch.homePage = webSettings_->homePage;
    tools.registerTool(std::make_shared<WebFetchTool>(std::move(fetch)));
    BochaWebSearchClient::Settings search;
    search.baseUrl = webSettings_->searchBaseUrl;
    search.keyLookup = webSettings_->keyLookup;
    tools.registerTool(std::make_shared<WebSearchTool>(std::move(search)));
    tools.registerTool(std::make_shared<TodoReadTool>(todoListStore()));
    tools.registerTool(std::make_shared<TodoWriteTool>(todoListStore()));
    tools.registerTool(std::make_shared<MultiEditTool>(scope));
    tools.registerTool(std::make_shared<ReadTranscriptTool>());
    tools.registerTool(std::make_shared<ReadDocumentBaselineTool>());
    tools.registerTool(std::make_shared<QuestionTool>(questionAsker_));
    if (agentRegistry_) {
        tools.registerTool(std::make_shared<TaskTool>(*agentRegistry_, agentExecutor_));
    }
}

void ToolManager::setQuestionAsker(QuestionAsker asker) {
    questionAsker_ = std::move(asker);
    if (const auto tool = std::dynamic_pointer_cast<QuestionTool>(getTool(QStringLiteral("question")))) {
        tool->setAskUser(questionAsker_);
    }
}

void ToolManager::setTodoListStore(std::shared_ptr<TodoListStore> store) {
    todoStore_ = std::move(store);
}

std::shared_ptr<TodoListStore> ToolManager::todoListStore() {
    if (!todoStore_) {
        todoStore_ = std::make_shared<TodoListStore>();
    }
    return todoStore_;
}

std::shared_ptr<ToolDefinition> ToolManager::getTool(const QString& id) const {
    return registry().getTool(id);
}

void ToolManager::registerTool(std::shared_ptr<ToolDefinition> tool) {
    registry().registerTool(std::move(tool));
}

bool ToolManager::unregisterTool(const QString& id) {
    qCDebug(lcTessary).noquote() << "Unregistering tool: " + id;
    const bool removed = registry().unregisterTool(id);
    cache().invalidateTool(id);
    return removed;
}

QStringList ToolManager::toolIds() const {
    return registry().ids();
}

std::optional<QString> ToolManager::toolDenialMessage(const QString& toolName) const {
    if ((toolName == u"read_transcript" || toolName == u"read_document_baseline") &&
        !grantedHostToolIds_.contains(toolName)) {
        return QStringLiteral("工具 %1 尚未由当前运行显式授权。").arg(quoted(toolName));
    }
    if (scenario_) {
        if (!scenario_->tools.isEmpty() && !scenario_->tools.contains(toolName) &&
            !grantedHostToolIds_.contains(toolName)) {
            return QStringLiteral("工具 %1 不在当前 scenario 的 allowlist 中。").arg(quoted(toolName));
        }
        if (scenario_->deniedTools.contains(toolName)) {
            return QStringLiteral("工具 %1 被当前 scenario 拒绝。").arg(quoted(toolName));
        }
    }
    if (accessPolicy_ && !accessPolicy_->allows(toolName)) {
        return accessPolicy_->denialMessage(toolName);
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<ToolDefinition>> ToolManager::getToolsForAgent(
    const std::optional<QStringList>& agentTools) const {
    std::vector<std::shared_ptr<ToolDefinition>> chosen;
    QSet<QString> present;
    for (const auto& tool : registry().tools()) {
        if (!agentTools || agentTools->contains(tool->id())) {
            chosen.push_back(tool);
            present.insert(tool->id());
        }
    }
    if (!grantedHostToolIds_.isEmpty()) {
        for (const auto& tool : registry().tools()) {
            if (grantedHostToolIds_.contains(tool->id()) && !present.contains(tool->id())) {
                chosen.push_back(tool);
                present.insert(tool->id());
            }
        }
    }
    std::erase_if(chosen, [&](const auto& tool) { return toolDenialMessage(tool->id()).has_value(); });
    return chosen;
}

Json ToolManager::toolFunctions(const std::optional<QStringList>& agentTools) const {
    Json list = Json::array();
    for (const auto& tool : getToolsForAgent(agentTools)) {
        list.push_back(tool->toOpenAIFunction());
    }
    return list;
}

void ToolManager::grantHostTools(const QStringList& toolIds) {
    for (const QString& id : toolIds) {
        if (!grantedHostToolIds_.contains(id)) {
            grantedHostToolIds_.append(id);
        }
        if (auto tool = registry().getTool(id)) {
            const auto stored = std::find_if(grantedHostTools_.begin(), grantedHostTools_.end(),
                                             [&](const auto& entry) { return entry.first == id; });
            if (stored != grantedHostTools_.end()) {
                stored->second = tool;
            } else {
                grantedHostTools_.append({id, tool});
            }
        }
    }
}

void ToolManager::restoreHostGrantedTools() {
    for (const auto& [id, tool] : grantedHostTools_) {
        registry().registerTool(tool);
    }
}

void ToolManager::rebuildRegistry() {
    registry().clear();
    registerBuiltinTools(workingDirectory_);
    restoreHostGrantedTools();
}

void ToolManager::setNegotiator(std::shared_ptr<CapabilityNegotiator> negotiator) {
    negotiator_ = std::move(negotiator);
    if (!negotiator_) {
        kbProvider_.reset();
        activationManager_.reset();
        return;
    }
    kbProvider_ = std::make_shared<KbContextProvider>(negotiator_, KbContextProvider::kDefaultLimit);
    activationManager_ = std::make_shared<SkillActivationManager>(negotiator_->registry(), negotiator_);
}

void ToolManager::setRootActivationContext(std::shared_ptr<ActivationContext> context) {
    rootActivation_ = std::move(context);
    qCInfo(lcTessary).noquote() << QStringLiteral("SkillTool rootActivationContext ") +
                                       (rootActivation_ ? QStringLiteral("set") : QStringLiteral("cleared"));
}

void ToolManager::setKivoId(std::optional<QString> kivoId) {
    kivoId_ = std::move(kivoId);
    qCDebug(lcTessary).noquote() << "ToolManager: kivoId set → " + kivoId_.value_or(QStringLiteral("null"));
}

void ToolManager::updateActiveAgent(std::optional<QString> agentId) {
    activeAgent_ = std::move(agentId);
}

void ToolManager::setScenarioToolRules(std::optional<ScenarioToolRules> rules) {
    scenario_ = std::move(rules);
    if (scenario_) {
        qCDebug(lcTessary).noquote() << "ToolManager: scenario resolution set → " + scenario_->scenarioId;
    } else {
        qCDebug(lcTessary) << "ToolManager: scenario resolution cleared";
    }
}

void ToolManager::setScenarioResolution(const ScenarioResolution* resolution) {
    if (!resolution) {
        setScenarioToolRules(std::nullopt);
        return;
    }
    setScenarioToolRules(ScenarioToolRules{resolution->scenario.scenarioId, resolution->scenario.tools,
                                           resolution->scenario.deniedTools});
}

void ToolManager::setAgentDependencies(AgentExecutor* executor, AgentRegistry* agentRegistry,
                                       std::optional<QString> modelId, std::optional<QString> providerId) {
    agentExecutor_ = executor;
    agentRegistry_ = agentRegistry;
    if (modelId && providerId) {
        currentModelId_ = *providerId + u'/' + *modelId;
    } else {
        currentModelId_ = std::move(modelId);
    }
    if (!initialized_) {
        return;
    }
    const auto task = std::dynamic_pointer_cast<TaskTool>(getTool(QStringLiteral("task")));
    if (task && task->uses(agentRegistry_, agentExecutor_)) {
        task->setCurrentModelId(currentModelId_);
        qCDebug(lcTessary).noquote() << "✅ TaskTool model updated: " + currentModelId_.value_or(QStringLiteral("null"));
        return;
    }
    // Another registry or executor (a new agent store): the old tool must not keep the previous one.
    if (task) {
        registry().unregisterTool(QStringLiteral("task"));
    }
    if (agentRegistry_) {
        registry().registerTool(std::make_shared<TaskTool>(*agentRegistry_, agentExecutor_, currentModelId_));
        qCInfo(lcTessary) << "✅ TaskTool registered (late registration)";
    }
}

void ToolManager::setAccessPolicy(std::optional<ToolAccessPolicy> policy) {
    accessPolicy_ = std::move(policy);
}

void ToolManager::setPermissionSource(std::function<std::optional<PermissionRuleset>()> source) {
    permissionSource_ = std::move(source);
}

void ToolManager::setPermissionRuleset(std::optional<PermissionRuleset> ruleset) {
    ruleset_ = std::move(ruleset);
}

void ToolManager::setAgentPermission(std::optional<PermissionRuleset> rules) {
    agentRules_ = std::move(rules);
}

void ToolManager::setConfirmation(std::shared_ptr<ToolConfirmation> confirmation) {
    confirmation_ = std::move(confirmation);
}

void ToolManager::setWorkspaceRefresh(std::function<void()> refresh) {
    workspaceRefresh_ = std::move(refresh);
}

void ToolManager::setRegisteredFolders(const QStringList& folders) {
    registeredFolders_ = folders;
    if (initialized_) {
        rebuildRegistry();
    }
}

void ToolManager::updateWorkingDirectory(const QString& directory) {
    try {
        PathResolver::instance().setWorkspaceRoot(directory);
        PathResolver::instance().setCurrentDirectory(directory);
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote() << "Failed to update PathResolver: " + exceptionText(error);
    }
    workingDirectory_ = directory;
    cache().clear();
    rebuildRegistry();
    initialized_ = true;
    qCInfo(lcTessary) << "✅ Working directory updated and tools re-registered";
}

void ToolManager::initializeVFS(const QString& sessionId, const QString& workspacePath) {
    try {
        VFSPolicy policy;
        policy.inboxWritable = false;
        policy.maxFileSize = 52428800;
        policy.blockedExtensions = {QStringLiteral(".exe"), QStringLiteral(".dll"), QStringLiteral(".so"),
                                    QStringLiteral(".sh")};
        auto context = std::make_shared<VFSContext>(sessionId, std::move(policy), workspacePath);
        vfsContext_ = context;
        context->initialize();
        workingDirectory_ = context->workspaceRoot();
        rebuildRegistry();
        initialized_ = true;
        qCInfo(lcTessary).noquote() << "✅ VFS context initialized: " + context->sessionId();
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote() << "Failed to initialize VFS context: " + exceptionText(error);
        vfsContext_.reset();
    }
}

void ToolManager::setVFSContext(std::shared_ptr<VFSContext> context) {
    vfsContext_ = std::move(context);
    qCDebug(lcTessary) << (vfsContext_ ? "VFS context set" : "VFS context cleared");
}

bool ToolManager::hasVFS() const {
    return vfsContext_ && vfsContext_->isInitialized();
}

void ToolManager::beginExecution(const QString& executionId) {
    openExecutions_.insert(executionId);
}

void ToolManager::endExecution(const QString& executionId) {
    if (!openExecutions_.remove(executionId)) {
        qCWarning(lcTessary).noquote() << "Execution " + executionId + " ended twice or never began";
    }
    if (auto transcript = std::dynamic_pointer_cast<ReadTranscriptTool>(
            registry().getTool(QStringLiteral("read_transcript")))) {
        transcript->endExecution(executionId);
    }
    if (auto baseline = std::dynamic_pointer_cast<ReadDocumentBaselineTool>(
            registry().getTool(QStringLiteral("read_document_baseline")))) {
        baseline->endExecution(executionId);
    }
}

bool ToolManager::isReadOnlyTool(const QString& id) {
    static const QSet<QString> ids{QStringLiteral("read_file"), QStringLiteral("glob"),
                                   QStringLiteral("grep"), QStringLiteral("git_diff")};
    return ids.contains(id);
}

bool ToolManager::isFileMutatingTool(const QString& id) {
    static const QSet<QString> ids{QStringLiteral("write_file"), QStringLiteral("edit_file"),
                                   QStringLiteral("multiedit"),  QStringLiteral("search_and_replace"),
                                   QStringLiteral("bash"),       QStringLiteral("git_commit")};
    return ids.contains(id);
}

bool ToolManager::toolMayUseVirtualPaths(const QString& id) {
    static const QSet<QString> ids{QStringLiteral("read_file"),
                                   QStringLiteral("write_file"),
                                   QStringLiteral("edit_file"),
                                   QStringLiteral("glob"),
                                   QStringLiteral("grep"),
                                   QStringLiteral("multiedit"),
                                   QStringLiteral("search_and_replace")};
    return ids.contains(id);
}

QStringList ToolManager::collectVirtualPathValues(const Json& value) {
    QStringList found;
    if (value.is_string()) {
        const QString text = framework::toQString(value.get<std::string>());
        for (const QString& prefix : VFSPathUtils::schemes()) {
            if (text.contains(prefix)) {
                found.append(text);
                break;
            }
        }
    } else if (value.is_object() || value.is_array()) {
        for (const auto& item : value) {
            found += collectVirtualPathValues(item);
        }
    }
    return found;
}

ToolExecutionResult ToolManager::sanitize(ToolExecutionResult result, const ToolContext& context) const {
    if (!context.hasVFS() || result.output.isEmpty() ||
        !VFSPathTransformer::containsPhysicalPaths(result.output)) {
        return result;
    }
    result.output = VFSPathTransformer(*context.vfsContext).physicalToVirtual(result.output);
    qCDebug(lcTessary) << "Sanitized tool output: physical paths converted to virtual";
    return result;
}

QCoro::Task<std::optional<ToolExecutionResult>> ToolManager::checkPermission(QString toolName, Json params,
                                                                             ToolContext context,
                                                                             QStringList touched) {
    const HostScope scope{workingDirectory_, registeredFolders_};
    const PathBoundary boundary = tool_paths::boundary(context, scope);
    const PermissionNeed need = permissionNeed(toolName, params, touched, boundary);
    std::optional<PermissionRuleset> rules = ruleset_;
    if (!rules && permissionSource_) {
        rules = permissionSource_();
    }
    const PermissionChecker checker(rules.value_or(PermissionChecker::untrustedDefaults()));
    const PermissionAction action =
        narrowedPermission(checker, agentRules_, need.category, need.subjects, need.kind);
    const QString what = need.subjects.join(QStringLiteral(", "));
    if (action == PermissionAction::allow) {
        co_return std::nullopt;
    }
    if (action == PermissionAction::deny) {
        qCWarning(lcTessary).noquote() << "Permission rule denies " + toolName + " (" + need.category + ")";
        co_return ToolExecutionResult::error(
            QStringLiteral("工具 %1 被权限规则拒绝（%2）：%3").arg(quoted(toolName), need.category, what),
            QStringLiteral("Permission Denied"));
    }
    bool confirmed = false;
    if (auto confirmation = confirmation_) {
        const std::weak_ptr<int> alive = lifetime_;
        const PermissionPrompt prompt{toolName, need.category, need.subjects,
                                      QStringLiteral("允许工具 %1 执行此操作（%2）吗？\n%3")
                                          .arg(quoted(toolName), need.category, what)};
        confirmed = co_await confirmation->confirm(prompt);
        if (alive.expired()) {
            co_return ToolExecutionResult::error(QStringLiteral("The tool manager was closed."),
                                                 QStringLiteral("Permission Denied"));
        }
    }
    if (!confirmed) {
        co_return ToolExecutionResult::error(QStringLiteral("用户未允许工具 %1 执行此操作（%2）：%3")
                                                 .arg(quoted(toolName), need.category, what),
                                             QStringLiteral("Permission Denied"));
    }
    co_return std::nullopt;
}

QCoro::Task<ToolExecutionResult> ToolManager::executeTool(QString toolName, Json params,
                                                          ToolContext context) {
    const std::weak_ptr<int> alive = lifetime_;
    if (!initialized_) {
        co_await initialize();
    }
    qCDebug(lcTessary).noquote() << "🔧 Executing tool: " + toolName;
    if (const std::optional<QString> denial = toolDenialMessage(toolName)) {
        qCWarning(lcTessary).noquote() << *denial;
        co_return ToolExecutionResult::error(*denial, QStringLiteral("Tool Access Denied"));
    }
    std::shared_ptr<ToolDefinition> tool = registry().getTool(toolName);
    if (!tool) {
        qCWarning(lcTessary).noquote() << "⛔ Tool not found: " + toolName;
        throw ToolNotFoundException(toolName);
    }
    if (!tool->validateParameters(params)) {
        qCWarning(lcTessary).noquote() << "⛔ Invalid parameters for tool: " + toolName;
        throw ToolValidationException(toolName, params);
    }
    if (!context.hasVFS() && !hasVFS() && toolMayUseVirtualPaths(toolName)) {
        const QStringList virtualValues = collectVirtualPathValues(params);
        if (!virtualValues.isEmpty()) {
            qCWarning(lcTessary).noquote() << "Virtual paths without a file system for " + toolName;
            co_return ToolExecutionResult::error(
                QStringLiteral(
                    "Tool %1 received virtual path(s) but VFS context is not initialized.\nVirtual paths "
                    "are not available in fallback mode.\nRequested: %2")
                    .arg(quoted(toolName), virtualValues.join(QStringLiteral(", "))),
                QStringLiteral("VFS Not Initialized"));
        }
    }
    if (!context.vfsContext && vfsContext_) {
        context = context.copyWith(vfsContext_);
    }
    const std::optional<QString> scope =
        context.vfsContext ? std::optional<QString>(context.vfsContext->sessionId()) : std::nullopt;
    const QStringList touched = tool->touchedPaths(params, context);

    if (std::optional<ToolExecutionResult> refused =
            co_await checkPermission(toolName, params, context, touched)) {
        co_return *refused;
    }
    if (alive.expired()) {
        co_return ToolExecutionResult::error(QStringLiteral("The tool manager was closed."),
                                             QStringLiteral("Cancelled"));
    }
    if (isReadOnlyTool(toolName)) {
        if (std::optional<ToolExecutionResult> cached = cache().get(toolName, params, scope)) {
            qCDebug(lcTessary).noquote() << "✅ Cache hit for tool: " + toolName;
            co_return *cached;
        }
    }
    ToolExecutionResult result;
    try {
        result = sanitize(co_await tool->execute(params, context), context);
    } catch (const std::exception& error) {
        qCWarning(lcTessary).noquote() << "❌ Tool execution failed: " + exceptionText(error);
        if (!alive.expired() && isFileMutatingTool(toolName)) {
            cache().clear();
        }
        throw;
    }
    if (alive.expired()) {
        co_return result;
    }
    if (isReadOnlyTool(toolName) && !result.isError()) {
        cache().put(toolName, params, result, scope, touched);
    }
    if (isFileMutatingTool(toolName)) {
        // Whatever the outcome, files may have changed: reads cached before must not be served again.
        if (toolName == u"bash" || toolName == u"git_commit" || touched.isEmpty()) {
            cache().clear();
        } else {
            cache().invalidatePaths(touched);
        }
        if (!result.isError() && workspaceRefresh_) {
            workspaceRefresh_();
        }
    }
    co_return result;
}

}  // namespace qd::tessary
