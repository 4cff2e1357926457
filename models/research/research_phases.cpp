#include "models/research/research_phases.h"

#include <QRegularExpression>

#include <algorithm>

namespace qd::models {

namespace {

const QRegularExpression& phasePattern() {
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)([WMY])$"));
    return pattern;
}

constexpr qint64 kDayMs = 24LL * 3600 * 1000;

}  // namespace

bool ResearchPhases::isValid(const QString& code) {
    return phasePattern().match(code.trimmed()).hasMatch();
}

qint64 ResearchPhases::offsetDays(const QString& code) {
    const QRegularExpressionMatch match = phasePattern().match(code.trimmed());
    if (!match.hasMatch()) {
        return 0;
    }
    bool ok = false;
    const qint64 count = match.capturedView(1).toLongLong(&ok);
    if (!ok) {
        return 0;
    }
    const QChar unit = match.capturedView(2).front();
    if (unit == QLatin1Char('M')) {
        return count * 28;
    }
    if (unit == QLatin1Char('Y')) {
        return count * 364;
    }
    return count * 7;
}

qint64 ResearchPhases::phaseStartTime(const QString& code, qint64 baseTime) {
    return baseTime + offsetDays(code) * kDayMs;
}

QStringList ResearchPhases::parse(const std::optional<QString>& text) {
    const QStringList fallback{QStringLiteral("0W")};
    if (!text || text->trimmed().isEmpty()) {
        return fallback;
    }
    QStringList codes;
    for (const QString& piece : text->split(QLatin1Char(','))) {
        const QString code = piece.trimmed().toUpper();
        if (isValid(code) && !codes.contains(code)) {
            codes.append(code);
        }
    }
    std::stable_sort(codes.begin(), codes.end(),
                     [](const QString& a, const QString& b) { return offsetDays(a) < offsetDays(b); });
    return codes.isEmpty() ? fallback : codes;
}

}  // namespace qd::models
