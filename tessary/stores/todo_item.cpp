#include "tessary/stores/todo_item.h"

#include <QRegularExpression>

namespace qd::tessary {

using framework::Json;

QString TodoTime::isoText() const {
    QString text = at.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    if (microseconds != 0) {
        text += QStringLiteral("%1").arg(microseconds, 3, 10, QLatin1Char('0'));
    }
    if (at.timeSpec() == Qt::UTC) {
        text += u'Z';
    }
    return text;
}

QString TodoTime::plainText() const {
    QString text = isoText();
    text[10] = u' ';
    return text;
}

std::optional<TodoTime> parseTodoTime(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        "^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)(?:[T ](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
        "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const auto field = [&match](int group) { return match.capturedView(group).isEmpty() ? 0 : match.capturedView(group).toInt(); };
    const QDate date(match.capturedView(1).toInt(), field(2), field(3));
    const int hours = field(4);
    const int minutes = field(5);
    const int seconds = field(6);
    const QString fraction = (match.captured(7) + QStringLiteral("000000")).left(6);
    const int micros = fraction.toInt();
    const QTime time(hours, minutes, seconds, micros / 1000);
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    TodoTime result;
    result.microseconds = micros % 1000;
    if (match.capturedView(8).isEmpty()) {
        result.at = QDateTime(date, time);
        return result.at.isValid() ? std::optional(result) : std::nullopt;
    }
    int offsetSeconds = 0;
    if (!match.capturedView(9).isEmpty()) {
        offsetSeconds = (field(10) * 60 + field(11)) * 60 * (match.capturedView(9) == u"-" ? -1 : 1);
    }
    result.at = QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
    return result;
}

TodoItem TodoItem::copyWith(const Changes& c) const {
    TodoItem next = *this;
    if (c.content) {
        next.content = *c.content;
    }
    if (c.description) {
        next.description = c.description;
    }
    if (c.clearDescription) {
        next.description.reset();
    }
    if (c.completed) {
        next.completed = *c.completed;
    }
    if (c.completedAt) {
        next.completedAt = c.completedAt;
    }
    if (c.clearCompletedAt) {
        next.completedAt.reset();
    }
    if (c.order) {
        next.order = *c.order;
    }
    if (c.dueAt) {
        next.dueAt = c.dueAt;
    }
    if (c.clearDueAt) {
        next.dueAt.reset();
    }
    if (c.priority) {
        next.priority = c.priority;
    }
    if (c.clearPriority) {
        next.priority.reset();
    }
    if (c.status) {
        next.status = *c.status;
    }
    if (c.metadata) {
        next.metadata = *c.metadata;
    }
    return next;
}

Json TodoItem::toJson() const {
    Json json{{"id", id.toStdString()}, {"content", content.toStdString()}};
    if (description) {
        json["description"] = description->toStdString();
    }
    json["completed"] = completed;
    json["order"] = order;
    json["createdAt"] = createdAt.isoText().toStdString();
    if (completedAt) {
        json["completedAt"] = completedAt->isoText().toStdString();
    }
    if (dueAt) {
        json["dueAt"] = dueAt->isoText().toStdString();
    }
    json["status"] = status.toStdString();
    if (priority) {
        json["priority"] = priority->toStdString();
    }
    if (metadata.is_object() && !metadata.empty()) {
        json["metadata"] = metadata;
    }
    return json;
}

QString TodoItem::toString() const {
    return (completed ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + content;
}

}  // namespace qd::tessary
