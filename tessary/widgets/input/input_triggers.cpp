#include "tessary/widgets/input/input_triggers.h"

#include <QRegularExpression>

namespace qd::tessary {

namespace {

const QRegularExpression& skillMention() {
    static const QRegularExpression pattern(QStringLiteral("@skill:([A-Za-z0-9_\\-]*)\\z"));
    return pattern;
}

const QRegularExpression& fileMention() {
    static const QRegularExpression pattern(QStringLiteral("@([A-Za-z0-9_.\\-]*)\\z"));
    return pattern;
}

QString searchedText(const QString& text, int cursor) {
    return cursor > 0 ? text.left(cursor) : text;
}

}  // namespace

const QList<SlashCmd>& builtinSlashCommands() {
    static const QList<SlashCmd> commands{
        {QStringLiteral("clear"), QStringLiteral("清空当前对话")},
        {QStringLiteral("save"), QStringLiteral("保存对话到会话")},
        {QStringLiteral("fork"), QStringLiteral("分支当前对话")},
        {QStringLiteral("compact"), QStringLiteral("压缩上下文")},
        {QStringLiteral("plan"), QStringLiteral("切换到规划模式")},
    };
    return commands;
}

InputTrigger detectInputTrigger(const QString& text, int cursor) {
    const QString before = searchedText(text, cursor);
    if (const QRegularExpressionMatch match = skillMention().match(before); match.hasMatch()) {
        return {InputTrigger::Kind::skill, match.captured(1).toLower()};
    }
    if (const QRegularExpressionMatch match = fileMention().match(before); match.hasMatch()) {
        return {InputTrigger::Kind::file, match.captured(1).toLower()};
    }
    if (text.startsWith(u'/')) {
        return {InputTrigger::Kind::command, text.mid(1).toLower()};
    }
    return {};
}

QList<SlashCmd> matchingCommands(const QList<SlashCmd>& candidates, const QString& query) {
    QList<SlashCmd> result;
    for (const SlashCmd& command : candidates) {
        if (query.isEmpty() || command.name.toLower().startsWith(query)) {
            result.append(command);
        }
    }
    return result;
}

std::optional<TextWithCaret> removeMention(const QString& text, int cursor, InputTrigger::Kind kind) {
    const QString before = searchedText(text, cursor);
    const QRegularExpressionMatch match =
        (kind == InputTrigger::Kind::skill ? skillMention() : fileMention()).match(before);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int start = int(match.capturedStart(0));
    const int end = int(before.size());
    return TextWithCaret{text.left(start) + text.mid(end), start};
}

TextWithCaret commandText(const QString& name) {
    const QString text = u'/' + name + u' ';
    return {text, int(text.size())};
}

QString mentionFileIcon(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString extension = dot >= 0 ? fileName.mid(dot + 1).toLower() : QString();
    static const QStringList code{"dart", "py", "js", "ts", "go", "java", "kt"};
    static const QStringList documents{"md", "txt", "pdf"};
    static const QStringList images{"png", "jpg", "jpeg", "gif", "svg"};
    if (code.contains(extension)) {
        return QStringLiteral("code");
    }
    if (documents.contains(extension)) {
        return QStringLiteral("description_outlined");
    }
    if (images.contains(extension)) {
        return QStringLiteral("image_outlined");
    }
    return QStringLiteral("insert_drive_file_outlined");
}

}  // namespace qd::tessary
