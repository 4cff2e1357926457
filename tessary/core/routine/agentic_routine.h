#pragma once

#include "tessary/core/skills/skill_info.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

enum class RoutineType { skill, command, workflow };
enum class RoutineOrigin { user, plugin, system };

// Where a routine came from.
struct RoutineSource {
    RoutineOrigin origin = RoutineOrigin::user;
    std::optional<QString> pluginId;
    std::optional<QString> path;
    std::optional<QString> version;

    // "RoutineSource(origin: RoutineOrigin.user, pluginId: null)".
    QString toString() const;
};

// Something the user can run by name: the skill test panel turns the selected skill into one.
struct AgenticRoutine {
    QString id;
    QString name;
    QString description;
    RoutineType type = RoutineType::skill;
    // Parameter definitions by name; nothing fills them yet.
    QHash<QString, QString> parameters;
    QStringList tools;
    RoutineSource source;

    // The skill's name as id and name, its description and allowed tools, a user routine.
    static AgenticRoutine fromSkill(const SkillInfo& skill);
    // "AgenticRoutine(id: a, type: RoutineType.skill, name: a)".
    QString toString() const;
};

}  // namespace qd::tessary
