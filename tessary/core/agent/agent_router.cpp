#include "tessary/core/agent/agent_router.h"

#include "framework/core/ordered_map.h"
#include "tessary/core/agent/agent_registry.h"
#include "tessary/core/logging.h"

namespace qd::tessary {

namespace {

bool isIdeograph(QChar c) {
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
}

// The share of tokens at least `minLength` long that `text` contains.
double containedShare(const QStringList& tokens, const QString& text, qsizetype minLength) {
    qsizetype considered = 0;
    qsizetype found = 0;
    for (const QString& token : tokens) {
        if (token.size() < minLength) {
            continue;
        }
        ++considered;
        if (text.contains(token)) {
            ++found;
        }
    }
    return considered == 0 ? 0.0 : double(found) / double(considered);
}

}  // namespace

QStringList AgentRouter::tokenize(const QString& lowerInput) {
    QStringList tokens;
    qsizetype start = -1;
    const auto flush = [&](qsizetype end) {
        if (start >= 0) {
            tokens.append(lowerInput.mid(start, end - start));
            start = -1;
        }
    };
    for (qsizetype i = 0; i < lowerInput.size(); ++i) {
        const QChar c = lowerInput[i];
        if (c.isSpace()) {
            flush(i);
        } else if (isIdeograph(c)) {
            flush(i);
            tokens.append(QString(c));
        } else if (start < 0) {
            start = i;
        }
    }
    flush(lowerInput.size());
    return tokens;
}

double AgentRouter::matchKeywords(const QString& lowerInput, const AgenticAgent& agent) {
    if (agent.keywords.isEmpty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const QString& keyword : agent.keywords) {
        const QString lower = keyword.toLower();
        if (lowerInput.contains(lower)) {
            sum += lowerInput == lower ? 3.0 : 1.0;
        }
    }
    return sum / double(agent.keywords.size());
}

double AgentRouter::matchDescription(const QStringList& tokens, const AgenticAgent& agent) {
    return containedShare(tokens, agent.description.toLower(), 2);
}

double AgentRouter::matchSystemPrompt(const QStringList& tokens, const AgenticAgent& agent) {
    return containedShare(tokens, agent.systemPrompt.toLower(), 3);
}

double AgentRouter::score(const QString& lowerInput, const AgenticAgent& agent) const {
    const QStringList tokens = tokenize(lowerInput);
    return keywordWeight * matchKeywords(lowerInput, agent) +
           descriptionWeight * matchDescription(tokens, agent) +
           systemPromptWeight * matchSystemPrompt(tokens, agent);
}

std::optional<AgenticAgent> AgentRouter::selectAgent(const QString& input,
                                                     const QList<AgenticAgent>& candidates) const {
    if (candidates.isEmpty()) {
        return std::nullopt;
    }
    if (candidates.size() == 1) {
        return candidates.front();
    }
    qCInfo(lcTessary) << "🤖 AgentRouter: Analyzing user input for agent selection...";
    const QString lowerInput = input.toLower();
    framework::OrderedMap<QString, double> scores;
    for (const AgenticAgent& candidate : candidates) {
        if (!candidate.hidden) {
            scores.insert(candidate.id, score(lowerInput, candidate));
        }
    }
    std::optional<QString> bestId;
    double bestScore = 0.0;
    for (const auto& [id, value] : scores) {
        qCDebug(lcTessary).noquote()
            << QStringLiteral("  Agent \"%1\" score: %2").arg(id, QString::number(value, 'f', 3));
        if (value > bestScore) {
            bestScore = value;
            bestId = id;
        }
    }
    qCInfo(lcTessary).noquote() << QStringLiteral("  Best match: \"%1\" with score %2")
                                       .arg(bestId.value_or(QStringLiteral("null")),
                                            QString::number(bestScore, 'f', 3));
    if (bestId && bestScore >= minConfidence) {
        return registry_.getAgent(*bestId);
    }
    return registry_.getAgent(QStringLiteral("general"));
}

}  // namespace qd::tessary
