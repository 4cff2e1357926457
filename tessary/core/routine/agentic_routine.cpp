#include "tessary/core/routine/agentic_routine.h"

namespace qd::tessary {

namespace {

QString typeName(RoutineType type) {
    switch (type) {
        case RoutineType::skill:
            return QStringLiteral("skill");
        case RoutineType::command:
            return QStringLiteral("command");
        case RoutineType::workflow:
            return QStringLiteral("workflow");
    }
    return {};
}

QString originName(RoutineOrigin origin) {
    switch (origin) {
        case RoutineOrigin::user:
            return QStringLiteral("user");
        case RoutineOrigin::plugin:
            return QStringLiteral("plugin");
        case RoutineOrigin::system:
            return QStringLiteral("system");
    }
    return {};
}

}  // namespace

QString RoutineSource::toString() const {
    return QStringLiteral("RoutineSource(origin: RoutineOrigin.%1, pluginId: %2)")
        .arg(originName(origin), pluginId.value_or(QStringLiteral("null")));
}

AgenticRoutine AgenticRoutine::fromSkill(const SkillInfo& skill) {
    AgenticRoutine routine;
    routine.id = skill.name;
    routine.name = skill.name;
    routine.description = skill.description;
    routine.type = RoutineType::skill;
    routine.tools = skill.allowedTools;
    return routine;
}

QString AgenticRoutine::toString() const {
    return QStringLiteral("AgenticRoutine(id: %1, type: RoutineType.%2, name: %3)")
        .arg(id, typeName(type), name);
}

}  // namespace qd::tessary
