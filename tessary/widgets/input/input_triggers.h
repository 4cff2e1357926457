#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qd::tessary {

struct WorkspaceFile;

// One context pill of the chat input: a picked skill's or workspace file's name.
struct InputContext {
    QString value;
    // "skill" or "file"; the pill bar also draws "directory".
    QString kind;
    bool operator==(const InputContext&) const = default;
};

// One command of the palette, without its leading "/".
struct SlashCmd {
    QString name;
    QString description;
    bool operator==(const SlashCmd&) const = default;
};

// clear, save, fork, compact and plan, in this order.
const QList<SlashCmd>& builtinSlashCommands();

// What the text before the caret asks for: a skill after "@skill:", a file after "@", or (when the
// whole text starts with "/") a command. The query is the typed part in lower case.
struct InputTrigger {
    enum class Kind { none, skill, file, command };
    Kind kind = Kind::none;
    QString query;
    bool operator==(const InputTrigger&) const = default;
};

// `cursor` is the caret offset; at 0 or below the whole text is searched.
InputTrigger detectInputTrigger(const QString& text, int cursor);

// The commands whose lower-cased name starts with `query` (all for an empty query), in order.
QList<SlashCmd> matchingCommands(const QList<SlashCmd>& candidates, const QString& query);

// The text and caret after a picked skill or file replaced the mention that ends where the
// searched text ends; none when no such mention is there (the text stays as it is).
struct TextWithCaret {
    QString text;
    int caret = 0;
    bool operator==(const TextWithCaret&) const = default;
};
std::optional<TextWithCaret> removeMention(const QString& text, int cursor, InputTrigger::Kind kind);
// "/" + name + " ", caret at the end.
TextWithCaret commandText(const QString& name);

// The material icon of a file row by its name's extension.
QString mentionFileIcon(const QString& fileName);

}  // namespace qd::tessary
