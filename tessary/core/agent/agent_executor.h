#pragma once

#include "framework/core/json.h"
#include "tessary/core/agent/agent_result.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qd::tessary {

class EventStreamManager;
class ProviderManager;
class ProviderStore;
class ToolManager;
class VFSContext;
struct AgenticAgent;
struct AgenticScenarioOutputContract;

// Runs one agent definition on one task as a self-contained sub-conversation: plain (not streamed)
// completions, at most five, tools through the given tool manager (so its permission and access
// checks apply to sub-agents as well), events on the agent bus. Keeps no per-run state.
class AgentExecutor {
public:
    static constexpr int kMaxIterations = 5;
    static constexpr int kTimeoutMs = 300000;
    static constexpr auto kDefaultProvider = "volcengine";
    static constexpr auto kDefaultModel = "ep-20251216155030-ghp2f";

    struct Options {
        std::optional<QString> model;
        std::optional<int> maxTokens;
        std::optional<QString> traceId;
        // Takes precedence over the agent's contract.
        std::shared_ptr<const AgenticScenarioOutputContract> outputContract;
        std::function<void(const QString&)> onProgress;
        std::shared_ptr<VFSContext> vfsContext;
    };

    // `providerStore` null: the service locator's. `events` null: the process's streams.
    AgentExecutor(std::shared_ptr<ProviderManager> providerManager, ToolManager& toolManager,
                  std::shared_ptr<ProviderStore> providerStore = nullptr, EventStreamManager* events = nullptr);

    QCoro::Task<AgentResult> execute(AgenticAgent agent, QString prompt, Options options = {});

    // "sonnet", "opus", "haiku", "default" in any case: the provider store's current model.
    static bool isShortModelName(const QString& name);
    // The agent's prompt, the citation rules when it writes files, the contract's instruction.
    static std::optional<QString> buildSystemPrompt(const AgenticAgent& agent,
                                                    const std::optional<AgenticScenarioOutputContract>& contract);
    static framework::Json parseStructuredOutput(const QString& text, const AgenticScenarioOutputContract& contract);

private:
    std::pair<QString, QString> resolveModel(const QString& name) const;

    std::shared_ptr<ProviderManager> providerManager_;
    ToolManager& toolManager_;
    std::shared_ptr<ProviderStore> providerStore_;
    EventStreamManager& events_;
};

}  // namespace qd::tessary
