#include "tessary/core/routine/routine_services.h"

#include "framework/core/errors.h"
#include "tessary/core/permission/permission_checker.h"
#include "tessary/core/tool/tool_confirmation.h"

#include <QSet>

namespace qd::tessary {

RoutineRegistry::~RoutineRegistry() = default;
RoutineExecutor::~RoutineExecutor() = default;

namespace {

struct Need {
    QString category;
    QStringList subjects;
    PermissionSubjectKind kind;
};

// What a tool of the routine may touch, as the tool calls are classified; the paths are not known
// before the run, so every path counts.
Need needOf(const QString& tool) {
    static const QSet<QString> reads{QStringLiteral("read_file"), QStringLiteral("glob"), QStringLiteral("grep"),
                                     QStringLiteral("git_diff")};
    static const QSet<QString> writes{QStringLiteral("edit_file"), QStringLiteral("multiedit"), QStringLiteral("git_commit"),
                                      QStringLiteral("write_file"), QStringLiteral("search_and_replace")};
    if (reads.contains(tool)) {
        return {QStringLiteral("read"), {QStringLiteral("*")}, PermissionSubjectKind::path};
    }
    if (writes.contains(tool)) {
        return {QStringLiteral("write"), {QStringLiteral("*")}, PermissionSubjectKind::path};
    }
    if (tool == u"bash") {
        return {QStringLiteral("bash"), {QStringLiteral("*")}, PermissionSubjectKind::text};
    }
    return {QStringLiteral("tool"), {tool}, PermissionSubjectKind::text};
}

}  // namespace

QCoro::Task<> checkRoutinePermission(AgenticRoutine routine, std::optional<PermissionRuleset> rules,
                                     std::shared_ptr<ToolConfirmation> confirmation) {
    const PermissionChecker checker(rules.value_or(PermissionChecker::untrustedDefaults()));
    QStringList asked;
    QStringList categories;
    for (const QString& tool : routine.tools) {
        const Need need = needOf(tool);
        const PermissionAction action = checker.evaluate(need.category, need.subjects, need.kind);
        if (action == PermissionAction::deny) {
            throw framework::Error(
                QStringLiteral("技能 %1 的工具 %2 被权限规则拒绝（%3）").arg(routine.name, tool, need.category));
        }
        if (action == PermissionAction::ask) {
            asked.append(tool);
            if (!categories.contains(need.category)) {
                categories.append(need.category);
            }
        }
    }
    if (asked.isEmpty()) {
        co_return;
    }
    bool confirmed = false;
    if (confirmation) {
        const PermissionPrompt prompt{routine.name, categories.join(QStringLiteral(", ")), asked,
                                      QStringLiteral("允许技能 %1 使用这些工具吗？\n%2")
                                          .arg(routine.name, asked.join(QStringLiteral(", ")))};
        confirmed = co_await confirmation->confirm(prompt);
    }
    if (!confirmed) {
        throw framework::Error(QStringLiteral("用户未允许技能 %1 使用工具：%2").arg(routine.name, asked.join(QStringLiteral(", "))));
    }
}

}  // namespace qd::tessary
