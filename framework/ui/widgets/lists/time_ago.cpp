#include "framework/ui/widgets/lists/time_ago.h"

#include <QHash>

#include <cmath>

namespace qd::framework {

namespace {

class EnglishMessages : public LookupMessages {
public:
    QString prefixAgo() const override { return {}; }
    QString suffixAgo() const override { return QStringLiteral("ago"); }
    QString lessThanOneMinute(int) const override { return QStringLiteral("a moment"); }
    QString aboutAMinute(int) const override { return QStringLiteral("a minute"); }
    QString minutes(int n) const override { return QStringLiteral("%1 minutes").arg(n); }
    QString aboutAnHour(int) const override { return QStringLiteral("about an hour"); }
    QString hours(int n) const override { return QStringLiteral("%1 hours").arg(n); }
    QString aDay(int) const override { return QStringLiteral("a day"); }
    QString days(int n) const override { return QStringLiteral("%1 days").arg(n); }
    QString aboutAMonth(int) const override { return QStringLiteral("about a month"); }
    QString months(int n) const override { return QStringLiteral("%1 months").arg(n); }
    QString aboutAYear(int) const override { return QStringLiteral("about a year"); }
    QString years(int n) const override { return QStringLiteral("%1 years").arg(n); }
    QString wordSeparator() const override { return QStringLiteral(" "); }
};

QHash<QString, std::shared_ptr<const LookupMessages>>& registry() {
    static QHash<QString, std::shared_ptr<const LookupMessages>> messages = {
        {QStringLiteral("en"), std::make_shared<EnglishMessages>()}};
    return messages;
}

// Halves away from zero.
int rounded(double v) { return int(std::round(v)); }

}  // namespace

QString TimeAgoWidget::lessThanOneMinute(int) const { return QStringLiteral("刚刚"); }
QString TimeAgoWidget::aboutAMinute(int) const { return QStringLiteral("约1分钟前"); }
QString TimeAgoWidget::minutes(int n) const { return QStringLiteral("约%1分钟前").arg(n); }
QString TimeAgoWidget::aboutAnHour(int) const { return QStringLiteral("约1小时前"); }
QString TimeAgoWidget::hours(int n) const { return QStringLiteral("约%1小时前").arg(n); }
QString TimeAgoWidget::aDay(int) const { return QStringLiteral("约1天前"); }
QString TimeAgoWidget::days(int n) const { return QStringLiteral("约%1天前").arg(n); }
QString TimeAgoWidget::aboutAMonth(int) const { return QStringLiteral("约1个月前"); }
QString TimeAgoWidget::months(int n) const { return QStringLiteral("约%1个月前").arg(n); }
QString TimeAgoWidget::aboutAYear(int) const { return QStringLiteral("约1年前"); }
QString TimeAgoWidget::years(int n) const { return QStringLiteral("约%1年前").arg(n); }

void RelativeTimeFormatter::setLocaleMessages(const QString& locale, std::shared_ptr<const LookupMessages> messages) {
    registry().insert(locale, std::move(messages));
}

QString RelativeTimeFormatter::format(qint64 timeMs, qint64 nowMs, const QString& locale) {
    const auto found = registry().constFind(locale);
    const LookupMessages& m = found != registry().constEnd() ? **found : *registry().value(QStringLiteral("en"));
    const qint64 elapsed = std::max<qint64>(0, nowMs - timeMs);
    const double seconds = double(elapsed) / 1000.0;
    const double minutes = seconds / 60;
    const double hours = minutes / 60;
    const double days = hours / 24;
    QString result;
    if (seconds < 45) {
        result = m.lessThanOneMinute(int(seconds));
    } else if (seconds < 90) {
        result = m.aboutAMinute(rounded(minutes));
    } else if (minutes < 45) {
        result = m.minutes(rounded(minutes));
    } else if (minutes < 90) {
        result = m.aboutAnHour(rounded(minutes));
    } else if (hours < 24) {
        result = m.hours(rounded(hours));
    } else if (hours < 48) {
        result = m.aDay(rounded(hours));
    } else if (days < 30) {
        result = m.days(rounded(days));
    } else if (days < 60) {
        result = m.aboutAMonth(rounded(days));
    } else if (days < 365) {
        result = m.months(rounded(days / 30));
    } else if (days < 730) {
        result = m.aboutAYear(rounded(days / 365));
    } else {
        result = m.years(rounded(days / 365));
    }
    QStringList parts;
    for (const QString& part : {m.prefixAgo(), result, m.suffixAgo()}) {
        if (!part.isEmpty()) {
            parts << part;
        }
    }
    return parts.join(m.wordSeparator());
}

}  // namespace qd::framework
