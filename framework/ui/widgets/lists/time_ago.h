#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace qd::framework {

// The texts of the relative-time formatter for one locale.
class LookupMessages {
public:
    virtual ~LookupMessages() = default;
    virtual QString prefixAgo() const = 0;
    virtual QString suffixAgo() const = 0;
    virtual QString lessThanOneMinute(int seconds) const = 0;
    virtual QString aboutAMinute(int minutes) const = 0;
    virtual QString minutes(int minutes) const = 0;
    virtual QString aboutAnHour(int minutes) const = 0;
    virtual QString hours(int hours) const = 0;
    virtual QString aDay(int hours) const = 0;
    virtual QString days(int days) const = 0;
    virtual QString aboutAMonth(int days) const = 0;
    virtual QString months(int months) const = 0;
    virtual QString aboutAYear(int year) const = 0;
    virtual QString years(int years) const = 0;
    virtual QString wordSeparator() const = 0;
};

// The Chinese texts ("刚刚", "约5分钟前", ...), with no prefix, suffix or separator: the texts
// already end with 前.
class TimeAgoWidget : public LookupMessages {
public:
    QString prefixAgo() const override { return {}; }
    QString suffixAgo() const override { return {}; }
    QString lessThanOneMinute(int) const override;
    QString aboutAMinute(int) const override;
    QString minutes(int minutes) const override;
    QString aboutAnHour(int) const override;
    QString hours(int hours) const override;
    QString aDay(int) const override;
    QString days(int days) const override;
    QString aboutAMonth(int) const override;
    QString months(int months) const override;
    QString aboutAYear(int) const override;
    QString years(int years) const override;
    QString wordSeparator() const override { return {}; }
};

// The relative-time formatter: message sets registered under a locale key, English ("en") by
// default. UI thread only.
class RelativeTimeFormatter {
public:
    RelativeTimeFormatter() = delete;

    static void setLocaleMessages(const QString& locale, std::shared_ptr<const LookupMessages> messages);
    // The text for `timeMs` seen at `nowMs` (epoch milliseconds) in `locale`; an unknown locale
    // uses "en".
    static QString format(qint64 timeMs, qint64 nowMs, const QString& locale = QStringLiteral("en"));
};

}  // namespace qd::framework
