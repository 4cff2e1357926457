#pragma once

#include "tessary/core/permission/permission_ruleset.h"

#include <QStringList>

#include <optional>

namespace qd::tessary {

// How a rule's pattern is compared with what an operation touches.
enum class PermissionSubjectKind {
    // Workspace-relative paths: a pattern with "/" matches the whole path, one without matches the
    // file name ("*.env" catches config/.env too).
    path,
    // Free text such as a command line: the pattern matches the whole text, `*` crossing "/".
    text,
};

// Deny over ask over allow.
PermissionAction stricterAction(PermissionAction a, PermissionAction b);

// Evaluates a ruleset. A category without rules falls back to "*"; within a pattern map the most
// specific matching pattern (the longest) wins, a later one on a tie; nothing matching means ask.
// Several subjects give the strictest answer (deny over ask over allow).
class PermissionChecker {
public:
    explicit PermissionChecker(PermissionRuleset ruleset);

    PermissionAction evaluate(const QString& category, const QStringList& subjects,
                              PermissionSubjectKind kind = PermissionSubjectKind::path) const;
    const PermissionRuleset& ruleset() const { return ruleset_; }
    // "PermissionChecker(ruleset: ...)"
    QString toString() const;

    // Used while no ruleset is given: reads are allowed, everything else asks.
    static PermissionRuleset untrustedDefaults();

private:
    PermissionAction evaluateOne(const QString& category, const QString& subject,
                                 PermissionSubjectKind kind) const;

    PermissionRuleset ruleset_;
};

// The answer for an operation of an agent that brings rules of its own. Agent files come from
// packages and plug-ins, so their rules may only narrow the sandbox's: the stricter of the two
// answers holds, and categories the agent does not mention (nor "*") keep the sandbox's answer.
// A packaged agent cannot allow itself bash.
PermissionAction narrowedPermission(const PermissionChecker& sandbox,
                                    const std::optional<PermissionRuleset>& agentRules,
                                    const QString& category, const QStringList& subjects,
                                    PermissionSubjectKind kind = PermissionSubjectKind::path);

}  // namespace qd::tessary
