#pragma once

#include "framework/core/json.h"

#include <QString>

#include <deque>
#include <optional>
#include <string>

namespace qd::tessary {

// A detected run of identical tool calls.
struct DoomLoopResult {
    QString toolName;
    // Identical calls in a row at the end of the history (3 to 6).
    int count = 0;
    int threshold = 3;

    // "Tool \"<name>\" called <count> times in a row (threshold: <threshold>)".
    QString description() const;
    QString toString() const;
};

// Remembers the last six tool calls and reports when the newest three are the same call. Two calls
// are the same when the tool name and the normalised arguments are: top-level text values trimmed
// and lower-cased, everything else as given, key order kept. The arguments are compared as whole
// texts, so two different calls never count as one.
class DoomLoopDetector {
public:
    static constexpr int kThreshold = 3;
    static constexpr int kHistory = 6;

    // Records the call; a result when it completes a run of kThreshold.
    std::optional<DoomLoopResult> checkToolCall(const framework::Json& arguments, const QString& toolName);
    void clear();

    int detections() const { return detections_; }
    int rememberedCalls() const { return int(recent_.size()); }

    // The compact JSON text the comparison uses.
    static std::string normalizedArguments(const framework::Json& arguments);

private:
    struct CallKey {
        QString toolName;
        std::string arguments;
        bool operator==(const CallKey&) const = default;
    };

    std::deque<CallKey> recent_;
    int detections_ = 0;
};

}  // namespace qd::tessary
