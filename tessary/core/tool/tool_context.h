#pragma once

#include "framework/core/json.h"

#include <QString>

#include <memory>
#include <optional>

namespace qd::tessary {

class VFSContext;

// Where and for whom a tool runs.
struct ToolContext {
    QString sessionId;
    QString messageId;
    QString agent;
    QString toolName;
    // Per-run values: the scenario's context entries and "executionId".
    framework::Json extra = framework::Json::object();
    // The conversation so far as {"role", "content"} objects.
    framework::Json messages = framework::Json::array();
    std::shared_ptr<VFSContext> vfsContext;

    bool hasVFS() const;
    std::optional<QString> executionId() const;
    // A copy; the file system replaced only when one is given.
    ToolContext copyWith(std::shared_ptr<VFSContext> vfs = nullptr) const;
};

}  // namespace qd::tessary
