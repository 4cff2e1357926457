#include "tessary/core/compact/compact_models.h"

namespace qd::tessary {

namespace {

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

framework::Json CompactConfig::toJson() const {
    framework::Json json = framework::Json::object();
    json["autoCompact"] = autoCompact;
    json["triggerThreshold"] = triggerThreshold;
    json["keepRecentMessages"] = keepRecentMessages;
    json["useLlmCompaction"] = useLlmCompaction;
    json["llmCompactionTimeoutSeconds"] = llmCompactionTimeoutSeconds;
    return json;
}

QString CompactConfig::toString() const {
    return QStringLiteral("CompactConfig(autoCompact: %1, triggerThreshold: %2, keepRecentMessages: %3, "
                          "useLlmCompaction: %4, llmCompactionTimeoutSeconds: %5)")
        .arg(boolText(autoCompact))
        .arg(triggerThreshold)
        .arg(keepRecentMessages)
        .arg(boolText(useLlmCompaction))
        .arg(llmCompactionTimeoutSeconds);
}

double CompactResult::compressionPercent() const {
    return tokensBefore == 0 ? 0.0 : double(tokensBefore - tokensAfter) / tokensBefore * 100.0;
}

QString CompactResult::toFormattedString() const {
    return QStringLiteral("Compact Result:\n  Tokens: %1 → %2 (saved %3, %4%)\n  Messages: %5 → %6\n  Method: %7\n"
                          "  Time: %8\n")
        .arg(tokensBefore)
        .arg(tokensAfter)
        .arg(tokensBefore - tokensAfter)
        .arg(compressionPercent(), 0, 'f', 1)
        .arg(messagesBefore)
        .arg(messagesAfter)
        .arg(usedLlm ? QStringLiteral("LLM semantic") : QStringLiteral("Static summary (fallback)"),
             compactedAt.toString(Qt::ISODateWithMs));
}

QString CompactResult::toString() const {
    return QStringLiteral("CompactResult(tokensBefore: %1, tokensAfter: %2, saved: %3 (%4%), messages: %5 → %6, "
                          "usedLlm: %7)")
        .arg(tokensBefore)
        .arg(tokensAfter)
        .arg(tokensBefore - tokensAfter)
        .arg(compressionPercent(), 0, 'f', 1)
        .arg(messagesBefore)
        .arg(messagesAfter)
        .arg(boolText(usedLlm));
}

}  // namespace qd::tessary
