#include "tessary/core/permission/permission_checker.h"

#include "tessary/core/tool/glob_pattern.h"

namespace qd::tessary {

namespace {

int severity(PermissionAction action) {
    switch (action) {
        case PermissionAction::allow:
            return 0;
        case PermissionAction::ask:
            return 1;
        case PermissionAction::deny:
            return 2;
    }
    return 1;
}

bool patternMatches(const QString& pattern, const QString& subject, PermissionSubjectKind kind) {
    if (pattern == u"*") {
        return true;
    }
    try {
        if (kind == PermissionSubjectKind::text) {
            return GlobPattern(pattern, true).matches(subject);
        }
        const GlobPattern glob(pattern);
        if (pattern.contains(u'/')) {
            return glob.matches(subject);
        }
        return glob.matches(subject.section(u'/', -1));
    } catch (const GlobFormatError&) {
        // A rule that cannot be read matches nothing rather than everything.
        return false;
    }
}

std::optional<PermissionAction> resolveConfig(const PermissionConfig& config, const QString& subject,
                                              PermissionSubjectKind kind) {
    if (config.action) {
        return config.action;
    }
    if (!config.nested) {
        return std::nullopt;
    }
    const PermissionConfig* best = nullptr;
    qsizetype bestLength = -1;
    for (const auto& [pattern, inner] : *config.nested) {
        if (patternMatches(pattern, subject, kind)) {
            const qsizetype length = pattern == u"*" ? 0 : pattern.size();
            if (length >= bestLength) {
                best = &inner;
                bestLength = length;
            }
        }
    }
    return best ? resolveConfig(*best, subject, kind) : std::nullopt;
}

}  // namespace

PermissionAction stricterAction(PermissionAction a, PermissionAction b) {
    return severity(b) > severity(a) ? b : a;
}

PermissionChecker::PermissionChecker(PermissionRuleset ruleset) : ruleset_(std::move(ruleset)) {}

PermissionAction PermissionChecker::evaluateOne(const QString& category, const QString& subject,
                                                PermissionSubjectKind kind) const {
    if (const PermissionConfig* config = ruleset_.category(category)) {
        if (auto action = resolveConfig(*config, subject, kind)) {
            return *action;
        }
    }
    if (category != u"*") {
        if (const PermissionConfig* fallback = ruleset_.category(QStringLiteral("*"))) {
            if (auto action = resolveConfig(*fallback, subject, kind)) {
                return *action;
            }
        }
    }
    return PermissionAction::ask;
}

PermissionAction PermissionChecker::evaluate(const QString& category, const QStringList& subjects,
                                             PermissionSubjectKind kind) const {
    if (subjects.isEmpty()) {
        return evaluateOne(category, QString(), kind);
    }
    PermissionAction strictest = PermissionAction::allow;
    for (const QString& subject : subjects) {
        const PermissionAction action = evaluateOne(category, subject, kind);
        if (severity(action) > severity(strictest)) {
            strictest = action;
        }
    }
    return strictest;
}

QString PermissionChecker::toString() const {
    return QStringLiteral("PermissionChecker(ruleset: %1)").arg(ruleset_.toString());
}

PermissionRuleset PermissionChecker::untrustedDefaults() {
    return PermissionRuleset::fromConfig(framework::Json{{"*", "ask"}, {"read", "allow"}});
}

PermissionAction narrowedPermission(const PermissionChecker& sandbox,
                                    const std::optional<PermissionRuleset>& agentRules,
                                    const QString& category, const QStringList& subjects,
                                    PermissionSubjectKind kind) {
    const PermissionAction base = sandbox.evaluate(category, subjects, kind);
    if (!agentRules || (!agentRules->category(category) && !agentRules->category(QStringLiteral("*")))) {
        return base;
    }
    return stricterAction(base, PermissionChecker(*agentRules).evaluate(category, subjects, kind));
}

}  // namespace qd::tessary
