#pragma once

#include <QString>
#include <QStringList>

namespace qd::tessary {

// A skill described by a SKILL.md. Catalogues merge, reference, sort and count skills by `name`;
// tags are compared exactly.
struct SkillInfo {
    QString name;
    QString description;
    QStringList tags;
    QStringList allowedTools;
};

}  // namespace qd::tessary
