#include "tessary/core/agent/doom_loop_detector.h"

#include "tessary/core/logging.h"

namespace qd::tessary {

using framework::Json;

QString DoomLoopResult::description() const {
    return QStringLiteral("Tool \"%1\" called %2 times in a row (threshold: %3)").arg(toolName).arg(count).arg(threshold);
}

QString DoomLoopResult::toString() const {
    return QStringLiteral("DoomLoopResult(tool: %1, count: %2, threshold: %3)").arg(toolName).arg(count).arg(threshold);
}

std::string DoomLoopDetector::normalizedArguments(const Json& arguments) {
    if (!arguments.is_object()) {
        return arguments.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    Json normalized = Json::object();
    for (const auto& [key, value] : arguments.items()) {
        if (value.is_string()) {
            normalized[key] = QString::fromStdString(value.get<std::string>()).trimmed().toLower().toStdString();
        } else {
            normalized[key] = value;
        }
    }
    return normalized.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<DoomLoopResult> DoomLoopDetector::checkToolCall(const Json& arguments, const QString& toolName) {
    CallKey key{toolName, normalizedArguments(arguments)};
    recent_.push_back(key);
    while (int(recent_.size()) > kHistory) {
        recent_.pop_front();
    }
    if (int(recent_.size()) < kThreshold) {
        return std::nullopt;
    }
    for (int i = 0; i < kThreshold; ++i) {
        if (!(recent_[recent_.size() - 1 - i] == key)) {
            return std::nullopt;
        }
    }
    ++detections_;
    int count = 0;
    for (auto it = recent_.rbegin(); it != recent_.rend() && *it == key; ++it) {
        ++count;
    }
    qCWarning(lcTessary).noquote() << QStringLiteral("🔄 Doom loop detected: %1 repeated %2 times").arg(toolName).arg(count);
    return DoomLoopResult{toolName, count, kThreshold};
}

void DoomLoopDetector::clear() {
    recent_.clear();
    qCDebug(lcTessary) << "Doom loop history cleared";
}

}  // namespace qd::tessary
