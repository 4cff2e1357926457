#pragma once

#include "framework/core/json.h"
#include "tessary/core/permission/permission_ruleset.h"
#include "tessary/core/routine/agentic_routine.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::tessary {

class ToolConfirmation;

// Finds the routine behind a skill (registered in the service locator when routines are loaded).
class RoutineRegistry {
public:
    virtual ~RoutineRegistry();
    virtual std::optional<AgenticRoutine> routineForSkill(const SkillInfo& skill) const = 0;
};

// Runs a routine with its parameters outside a conversation; a failure throws.
class RoutineExecutor {
public:
    virtual ~RoutineExecutor();
    virtual QCoro::Task<framework::Json> execute(AgenticRoutine routine, framework::Json params) = 0;
};

// A routine run directly may use its tools without the conversation loop's checks, so it passes the
// same rules first: every tool the routine may use is evaluated by the permission rules (reads,
// writes, shell, other tools); a denied one refuses the run, and tools that need a confirmation are
// asked about together. Without rules the untrusted defaults apply; without a way to ask, asking
// counts as refused. Throws framework::Error with the reason when the run may not start.
QCoro::Task<> checkRoutinePermission(AgenticRoutine routine, std::optional<PermissionRuleset> rules,
                                     std::shared_ptr<ToolConfirmation> confirmation);

}  // namespace qd::tessary
