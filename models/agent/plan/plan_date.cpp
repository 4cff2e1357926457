#include "models/agent/plan/plan_date.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace qd::models {

std::optional<QDateTime> parsePlanDate(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    // Year, month, day with optional dashes; then optionally a time after "T" or a blank, with
    // optional minutes, seconds, fraction and zone.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = pattern.match(*text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).toInt();
    const int millisecond = m.hasCaptured(7) ? m.captured(7).left(3).leftJustified(3, u'0').toInt() : 0;
    const QTime time(hour, minute, second, millisecond);
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    if (!m.hasCaptured(8)) {
        const QDateTime local(date, time);
        return local.isValid() ? std::optional<QDateTime>(local) : std::nullopt;
    }
    int offsetSeconds = 0;
    if (m.hasCaptured(9)) {
        offsetSeconds = (m.captured(10).toInt() * 60 + m.captured(11).toInt()) * 60;
        if (m.captured(9) == QLatin1String("-")) {
            offsetSeconds = -offsetSeconds;
        }
    }
    QDateTime utc(date, time, QTimeZone::utc());
    return utc.addSecs(-offsetSeconds);
}

}  // namespace qd::models
