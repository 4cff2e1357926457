#pragma once

#include "tessary/core/agent/models/agent.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

class AgentRegistry;

// Picks the primary agent for a typed message by three cheap text measures: routing keywords,
// description words and system-prompt words. No model call, no state between calls.
class AgentRouter {
public:
    static constexpr double keywordWeight = 0.5;
    static constexpr double descriptionWeight = 0.3;
    static constexpr double systemPromptWeight = 0.2;
    static constexpr double minConfidence = 0.05;

    explicit AgentRouter(const AgentRegistry& registry) : registry_(registry) {}

    // None for no candidates; a single candidate as it is; else the registry's copy of the best
    // scoring visible candidate (the earlier one on a tie), or the registry's "general" when no
    // score reaches minConfidence.
    std::optional<AgenticAgent> selectAgent(const QString& input,
                                            const QList<AgenticAgent>& candidates) const;

    double score(const QString& lowerInput, const AgenticAgent& agent) const;

    static double matchKeywords(const QString& lowerInput, const AgenticAgent& agent);
    static double matchDescription(const QStringList& tokens, const AgenticAgent& agent);
    static double matchSystemPrompt(const QStringList& tokens, const AgenticAgent& agent);
    // Runs of text between blanks, with every CJK ideograph (U+4E00 to U+9FA5) a token of its own.
    static QStringList tokenize(const QString& lowerInput);

private:
    const AgentRegistry& registry_;
};

}  // namespace qd::tessary
