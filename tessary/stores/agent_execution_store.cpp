#include "tessary/stores/agent_execution_store.h"

#include "framework/core/clock.h"
#include "framework/core/locator.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/agent/agent_router.h"
#include "tessary/core/agent/builtin/builtin_agents.h"
#include "tessary/core/logging.h"
#include "tessary/core/output/output_contract.h"
#include "tessary/core/scenario/scenario_resolver.h"
#include "tessary/core/scenario/scenario_resource_source.h"
#include "tessary/core/tool/tool_manager.h"
#include "tessary/core/vfs/vfs_context.h"

#include <QPointer>

#include <array>

namespace qd::tessary {

namespace {

const QString kLocalPrefix = QStringLiteral("local:");

QString stripLocalReference(const QString& agentId) {
    const QString trimmed = agentId.trimmed();
    return trimmed.startsWith(kLocalPrefix) ? trimmed.mid(kLocalPrefix.size()) : trimmed;
}

std::unique_ptr<VFSContextManager> plainVfsManager() {
    return std::make_unique<VFSContextManager>();
}

QString banner() {
    return QString(40, u'=');
}

QString optionalAgentText(const std::optional<AgenticAgent>& agent) {
    return agent ? agent->toString() : QStringLiteral("null");
}

QString scenarioText(const AgenticScenario& scenario) {
    return QStringLiteral("AgenticScenario(id: %1, name: %2, version: %3)")
        .arg(scenario.scenarioId, scenario.scenarioName, scenario.version);
}

QString agentListText(const QList<AgenticAgent>& agents) {
    QStringList parts;
    for (const AgenticAgent& agent : agents) {
        parts << agent.toString();
    }
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

}  // namespace

AgentExecutionStore::AgentExecutionStore(framework::Clock& clock, QObject* parent)
    : QObject(parent),
      clock_(clock),
      registry_(std::make_unique<AgentRegistry>()),
      router_(std::make_unique<AgentRouter>(*registry_)),
      vfsFactory_(&plainVfsManager) {
    agents_.set(registry_->getAllAgents());
    selectedBuiltinAgent_.set(registry_->getAgent(QStringLiteral("general")));
}

AgentExecutionStore::~AgentExecutionStore() = default;

void AgentExecutionStore::setError(const QString& message) const {
    qCCritical(lcTessary).noquote() << "Error: " + message;
}

void AgentExecutionStore::selectAgent(const AgenticAgent& agent) {
    selectedAgent_.set(agent);
    qCDebug(lcTessary).noquote() << "Selected agent: " + agent.name;
}

void AgentExecutionStore::selectBuiltinAgent(const QString& agentId) {
    const std::optional<AgenticAgent> agent = registry_->getAgent(agentId);
    if (!agent) {
        setError(QStringLiteral("Agent not found: ") + agentId);
        return;
    }
    selectedBuiltinAgent_.set(agent);
    qCInfo(lcTessary).noquote() << banner();
    qCInfo(lcTessary).noquote()
        << QStringLiteral("🔄 Selected built-in agent: %1 (ID: %2)").arg(agent->name, agent->id);
    qCInfo(lcTessary).noquote()
        << QStringLiteral("System prompt length: %1 characters").arg(agent->systemPrompt.size());
    qCInfo(lcTessary).noquote() << "Available tools: " + agent->tools.join(QStringLiteral(", "));
    qCInfo(lcTessary).noquote() << QStringLiteral("Effective system prompt length: %1 characters")
                                       .arg(effectiveSystemPrompt().size());
    qCInfo(lcTessary).noquote() << banner();
}

void AgentExecutionStore::selectScenario(const AgenticScenario& scenario) {
    selectedScenario_.set(scenario);
    qCInfo(lcTessary).noquote()
        << QStringLiteral("🔄 Selected scenario: %1 (ID: %2)").arg(scenario.scenarioName, scenario.scenarioId);
    if (boundResolution_ && boundResolution_->agent) {
        const AgenticAgent& agent = *boundResolution_->agent;
        registry_->registerAgent(agent);
        selectedBuiltinAgent_.set(agent);
        qCInfo(lcTessary).noquote()
            << QStringLiteral("🔄 Scenario resolved agent selected: %1 (%2)").arg(agent.name, agent.id);
        return;
    }
    if (!scenario.agentId || scenario.agentId->isEmpty()) {
        return;
    }
    const std::optional<AgenticAgent> agent = registry_->getAgent(stripLocalReference(*scenario.agentId));
    if (!agent) {
        setError(QStringLiteral("Scenario \"%1\" references missing agent \"%2\"")
                     .arg(scenario.scenarioId, *scenario.agentId));
        return;
    }
    selectedBuiltinAgent_.set(agent);
    qCInfo(lcTessary).noquote()
        << QStringLiteral("🔄 Scenario bound agent selected: %1 (%2)").arg(agent->name, agent->id);
}

void AgentExecutionStore::clearScenario() {
    selectedScenario_.set(std::nullopt);
    boundResolution_.reset();
    qCInfo(lcTessary) << "Scenario selection cleared";
}

void AgentExecutionStore::setSystemPromptExtension(const QString& extension) {
    systemPromptExtension_.set(extension);
    qCInfo(lcTessary) << "System prompt extension updated";
}

void AgentExecutionStore::toggleAutoMode() {
    framework::ObservableBatch batch;
    const bool on = !isAutoMode_.get();
    batch.set(isAutoMode_, on);
    qCInfo(lcTessary).noquote() << QStringLiteral("Auto mode ") +
                                       (on ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    if (!on) {
        batch.set(lastAutoSelectedAgentId_, std::optional<QString>());
    }
}

std::optional<AgenticAgent> AgentExecutionStore::selectAgentForInput(const QString& input) {
    if (isAutoMode_.get()) {
        QList<AgenticAgent> candidates;
        for (const AgenticAgent& agent : registry_->getPrimaryAgents()) {
            if (!agent.hidden) {
                candidates.append(agent);
            }
        }
        if (std::optional<AgenticAgent> picked = router_->selectAgent(input, candidates)) {
            lastAutoSelectedAgentId_.set(picked->id);
            const QString preview = input.size() > 50 ? input.left(50) + QStringLiteral("...") : input;
            qCInfo(lcTessary).noquote()
                << QStringLiteral("🤖 Auto-selected agent: %1 (ID: %2)").arg(picked->name, picked->id);
            // The user's words may hold patient data: debug level only.
            qCDebug(lcTessary).noquote() << QStringLiteral("   Input preview: \"%1\"").arg(preview);
            return picked;
        }
    }
    return selectedBuiltinAgent_.get();
}

void AgentExecutionStore::setAgentService(const std::shared_ptr<AgentService>&) {
    qCInfo(lcTessary) << "AgentService injected for sandbox mode";
}

void AgentExecutionStore::clearResults() {
    framework::ObservableBatch batch;
    batch.set(agentResults_, QList<std::shared_ptr<AgentResult>>());
    batch.set(runningAgents_, QList<AgentExecution>());
    qCInfo(lcTessary) << "Agent results cleared";
}

void AgentExecutionStore::bindScenarioResolution(const ScenarioResolution& resolution) {
    boundResolution_ = resolution;
    if (resolution.agent) {
        registry_->registerAgent(*resolution.agent);
    }
}

void AgentExecutionStore::setToolManager(std::shared_ptr<ToolManager> toolManager) {
    toolManager_ = std::move(toolManager);
}

void AgentExecutionStore::setVFSContextManagerFactory(VFSContextManagerFactory factory) {
    vfsFactory_ = factory ? std::move(factory) : VFSContextManagerFactory(&plainVfsManager);
}

QCoro::Task<> AgentExecutionStore::initializeVFS(QString sessionId, QString workspacePath) {
    qCInfo(lcTessary).noquote() << "Initializing VFS for session: " + sessionId;
    const QPointer<AgentExecutionStore> self(this);
    std::shared_ptr<VFSContextManager> manager(vfsFactory_());
    vfsManager_ = manager;
    QString failure;
    try {
        manager->initializeForSession(sessionId, workspacePath);
    } catch (const framework::Error& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self) {
        co_return;
    }
    if (!failure.isNull()) {
        qCWarning(lcTessary).noquote() << "Failed to initialize VFS: " + failure;
        vfsManager_.reset();
        vfsPromptExtension_.clear();
        co_return;
    }
    // A later call that completed first is replaced: the last completion wins.
    vfsManager_ = manager;
    vfsPromptExtension_ = manager->getAIPromptExtension();
    if (toolManager_) {
        toolManager_->setVFSContext(manager->context());
    }
    qCInfo(lcTessary).noquote()
        << QStringLiteral("VFS prompt extension added: %1 characters").arg(vfsPromptExtension_.size());
    qCInfo(lcTessary).noquote() << "✅ VFS initialized for session: " + sessionId;
}

bool AgentExecutionStore::hasVFS() const {
    return vfsManager_ && vfsManager_->isInitialized();
}

std::shared_ptr<VFSContext> AgentExecutionStore::vfsContext() const {
    return vfsManager_ ? vfsManager_->context() : nullptr;
}

std::shared_ptr<ScenarioResourceSource> AgentExecutionStore::resourceRegistry() const {
    framework::Locator& locator = framework::Locator::instance();
    return locator.isReady<ScenarioResourceSource>() ? locator.get<ScenarioResourceSource>() : nullptr;
}

QList<AgenticAgent> AgentExecutionStore::allAgents() const {
    return registry_->getAllAgents();
}

QList<AgenticScenario> AgentExecutionStore::allScenarios() const {
    if (const auto registry = resourceRegistry()) {
        return registry->activeScenarios();
    }
    if (const auto& selected = selectedScenario_.get()) {
        return {*selected};
    }
    return {};
}

std::optional<ScenarioResolution> AgentExecutionStore::effectiveScenarioResolution() const {
    const std::optional<AgenticScenario>& selected = selectedScenario_.get();
    if (!selected) {
        return std::nullopt;
    }
    if (boundResolution_ && boundResolution_->scenario.scenarioId == selected->scenarioId &&
        boundResolution_->scenario.version == selected->version) {
        return boundResolution_;
    }
    const std::shared_ptr<ScenarioResourceSource> registry = resourceRegistry();
    ScenarioResolveOptions options;
    if (registry) {
        options.kivoId = registry->activeKivoId();
    }
    return ScenarioResolver(registry.get())
        .resolve(*selected, registry ? registry->language() : std::nullopt, options);
}

std::optional<AgenticAgent> AgentExecutionStore::effectiveAgent() const {
    if (isAutoMode_.get() && lastAutoSelectedAgentId_.get()) {
        return registry_->getAgent(*lastAutoSelectedAgentId_.get());
    }
    return selectedBuiltinAgent_.get();
}

QString AgentExecutionStore::currentTimeBlock() const {
    static const std::array<const char*, 7> kWeekdays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                         "Friday", "Saturday", "Sunday"};
    const QDateTime now = clock_.now();
    const QDate date = now.date();
    return QStringLiteral("<current_time>\nDate & Time: %1-%2-%3 %4 (%5)\n</current_time>")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(now.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(kWeekdays[std::size_t(date.dayOfWeek() - 1)]));
}

QString AgentExecutionStore::scenarioContextSection(const ScenarioResolution& resolution) const {
    const AgenticScenario& s = resolution.scenario;
    QStringList lines = {QStringLiteral("## Scenario Context"), QString(),
                         QStringLiteral("- Scenario ID: ") + s.scenarioId,
                         QStringLiteral("- Scenario Name: ") + s.scenarioName,
                         QStringLiteral("- Scenario Version: ") + s.version};
    if (s.groupId && !s.groupId->isEmpty()) {
        lines << QStringLiteral("- Scenario Group: ") + *s.groupId;
    }
    if (resolution.agent) {
        lines << QStringLiteral("- Bound Agent: %1 (%2)").arg(resolution.agent->name, resolution.agent->id);
    }
    if (!resolution.skills.isEmpty()) {
        QStringList names;
        for (const SkillInfo& skill : resolution.skills) {
            names << skill.name;
        }
        lines << QStringLiteral("- Bound Skills: ") + names.join(QStringLiteral(", "));
    }
    if (!s.description.isEmpty()) {
        lines << QString() << s.description;
    }
    const std::optional<AgenticAgent>& agent = selectedBuiltinAgent_.get();
    const AgenticScenarioOutputContract& contract =
        agent && agent->outputContract ? *agent->outputContract : s.output;
    lines << QString();
    if (contract.format == ScenarioOutputFormat::json) {
        lines << QStringLiteral("- Output Format: JSON");
        if (contract.schemaId) {
            lines << QStringLiteral("- JSON Schema ID: ") + *contract.schemaId;
        }
        if (contract.strict) {
            lines << QStringLiteral("- JSON Output: strict");
        }
        if (contract.eventName) {
            lines << QStringLiteral("- Output Event: ") + *contract.eventName;
        }
        if (contract.jsonSchema) {
            lines << QStringLiteral("- JSON Schema: ") + QString::fromStdString(contract.jsonSchema->dump(
                                                             -1, ' ', false, Json::error_handler_t::replace));
        }
        if (const QString instruction = toSystemInstruction(contract); !instruction.isEmpty()) {
            lines << QString() << instruction;
        }
    } else {
        lines << QStringLiteral("- Output Format: Text");
    }
    if (!s.content.isEmpty()) {
        lines << QString() << s.content.trimmed();
    }
    return lines.join(u'\n').trimmed();
}

QString AgentExecutionStore::effectiveSystemPrompt() const {
    const std::optional<AgenticAgent>& agent = selectedBuiltinAgent_.get();
    const QString base = agent ? agent->systemPrompt : QString();
    QStringList sections;
    if (const std::optional<ScenarioResolution> resolution = effectiveScenarioResolution()) {
        if (QString section = scenarioContextSection(*resolution); !section.isEmpty()) {
            sections << section;
        }
    }
    sections << currentTimeBlock();
    if (!vfsPromptExtension_.isEmpty()) {
        sections << vfsPromptExtension_;
    }
    if (!systemPromptExtension_.get().isEmpty()) {
        sections << systemPromptExtension_.get();
    }
    if (agent && agent->tools.contains(QStringLiteral("write_file"))) {
        sections << dataSourceCitationRules();
    }
    return base + QStringLiteral("\n\n") + sections.join(QStringLiteral("\n\n"));
}

QString AgentExecutionStore::toString() const {
    QStringList results;
    for (qsizetype i = 0; i < agentResults_.get().size(); ++i) {
        results << QStringLiteral("AgentResult");
    }
    QStringList running;
    for (const AgentExecution& execution : runningAgents_.get()) {
        running << QStringLiteral("AgentExecution(agentId: %1)").arg(execution.agentId);
    }
    QStringList scenarios;
    for (const AgenticScenario& scenario : allScenarios()) {
        scenarios << scenarioText(scenario);
    }
    const auto& selected = selectedScenario_.get();
    const std::optional<ScenarioResolution> resolution = effectiveScenarioResolution();
    const QList<std::pair<const char*, QString>> entries = {
        {"selectedAgent", optionalAgentText(selectedAgent_.get())},
        {"selectedBuiltinAgent", optionalAgentText(selectedBuiltinAgent_.get())},
        {"selectedScenario", selected ? scenarioText(*selected) : QStringLiteral("null")},
        {"agents", agentListText(agents_.get())},
        {"runningAgents", u'[' + running.join(QStringLiteral(", ")) + u']'},
        {"agentResults", u'[' + results.join(QStringLiteral(", ")) + u']'},
        {"isExecutingAgents", isExecutingAgents_.get() ? QStringLiteral("true") : QStringLiteral("false")},
        {"systemPromptExtension", systemPromptExtension_.get()},
        {"isAutoMode", isAutoMode_.get() ? QStringLiteral("true") : QStringLiteral("false")},
        {"lastAutoSelectedAgentId", lastAutoSelectedAgentId_.get().value_or(QStringLiteral("null"))},
        {"allAgents", agentListText(allAgents())},
        {"allScenarios", u'[' + scenarios.join(QStringLiteral(", ")) + u']'},
        {"effectiveSystemPrompt", effectiveSystemPrompt()},
        {"effectiveScenarioResolution",
         resolution ? QStringLiteral("ScenarioResolution(%1)").arg(resolution->scenario.scenarioId)
                    : QStringLiteral("null")},
        {"effectiveAgent", optionalAgentText(effectiveAgent())},
    };
    QStringList parts;
    for (const auto& [name, value] : entries) {
        parts << QLatin1String(name) + QStringLiteral(": ") + value;
    }
    return parts.join(QStringLiteral(",\n")) + QStringLiteral("\n    ");
}

}  // namespace qd::tessary
