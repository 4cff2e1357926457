#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"
#include "tessary/core/scenario/models/scenario_output_contract.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace qd::tessary {

// A SKILL.md that names itself or describes itself with a list.
class SkillFormatError : public framework::Error {
public:
    using Error::Error;
};

// One front-matter value of a SKILL.md: a text, or a list (inline "[a, b]" or "- a" lines).
using SkillFrontMatterValue = std::variant<QString, QStringList>;

// The key map of a SKILL.md header, read by the small line grammar of skill files (not YAML):
// `key: value` lines, inline and block lists, comments, and "|" / ">" blocks. Keys in order of
// first appearance; a later line of the same key replaces the value.
struct SkillFrontMatter {
    QStringList keys;
    QHash<QString, SkillFrontMatterValue> values;

    const SkillFrontMatterValue* find(const QString& key) const {
        const auto it = values.constFind(key);
        return it == values.constEnd() ? nullptr : &it.value();
    }
};

// A skill described by a SKILL.md: its name (also its "skill://" id), description, where it was
// read from, its Markdown instructions and the lists its header gives. Catalogues merge,
// reference, sort and count skills by `name`; tags are compared exactly. Two records are the same
// skill when name and location agree.
struct SkillInfo {
    QString name;
    QString description;
    // Path of the SKILL.md ("" for records built in memory).
    QString location;
    // The body, front matter removed.
    QString content;
    QStringList tags;
    // Header key "tools".
    QStringList allowedTools;
    // Capabilities; "kb." and "capability.kb." entries name knowledge bases.
    QStringList requires_;  // "requires"
    QStringList requiredTools;
    std::optional<QString> workspaceAccess;
    std::optional<AgenticScenarioOutputContract> output;

    // Raises SkillFormatError when "name", "skillName" or "description" holds a list.
    static SkillInfo fromMarkdown(const QString& path, const QString& content);
    // Front matter present, with a name (or skillName) and a description that have a value.
    static bool isValidSkillFile(const QString& content);

    // "name", "description", "location", "content", the non-empty lists, "workspaceAccess".
    framework::Json toJson() const;
    // "SkillInfo(name: a, location: /x/SKILL.md)".
    QString toString() const;

    bool operator==(const SkillInfo& other) const { return name == other.name && location == other.location; }
};

namespace skill_markdown {

// The header's key map; empty without front matter.
SkillFrontMatter extractFrontMatter(const QString& content);
// The body: everything after the closing marker, trimmed; the whole text without front matter.
QString removeFrontMatter(const QString& content);
// A value as a list: list items or the comma-separated parts of a text (brackets dropped),
// trimmed, blanks dropped; absent gives an empty list.
QStringList parseToolsList(const SkillFrontMatterValue* value);

}  // namespace skill_markdown

}  // namespace qd::tessary
