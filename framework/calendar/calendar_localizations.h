#pragma once

#include "framework/stores/app_locale.h"

#include <QString>

#include <vector>

namespace qd::framework {

// The texts the calendar views draw with: one table per language. A table for a language may
// derive from another and override single texts.
class CalendarLocalizations {
public:
    virtual ~CalendarLocalizations() = default;

    virtual QString languageCode() const = 0;
    // Shown on a day or period without appointments.
    virtual QString noEventsCalendarLabel() const = 0;
};

// The component's Chinese table.
class CalendarLocalizationsZh : public CalendarLocalizations {
public:
    QString languageCode() const override { return QStringLiteral("zh"); }
    QString noEventsCalendarLabel() const override { return QStringLiteral("没有活动"); }
};

// The component's English table, also used for every language it has no table of its own for.
class CalendarLocalizationsEn : public CalendarLocalizations {
public:
    QString languageCode() const override { return QStringLiteral("en"); }
    QString noEventsCalendarLabel() const override { return QStringLiteral("No events"); }
};

// Supplies the calendar table for the locales it supports. The views ask a list of delegates in
// order; the first that supports the locale wins.
class CalendarLocalizationsDelegate {
public:
    virtual ~CalendarLocalizationsDelegate() = default;

    virtual bool isSupported(const AppLocale& locale) const = 0;
    // Completes at once: the tables are constants living for the process.
    virtual const CalendarLocalizations& load(const AppLocale& locale) const = 0;
    // Whether a rebuilt view must load its table again instead of keeping the one it has.
    virtual bool shouldReload(const CalendarLocalizationsDelegate& old) const = 0;
};

// The component's own delegate: Chinese for "zh", English for everything else.
class DefaultCalendarLocalizationsDelegate final : public CalendarLocalizationsDelegate {
public:
    static const DefaultCalendarLocalizationsDelegate& instance();

    bool isSupported(const AppLocale&) const override { return true; }
    const CalendarLocalizations& load(const AppLocale& locale) const override;
    bool shouldReload(const CalendarLocalizationsDelegate&) const override { return false; }
};

// The table of the first delegate in `delegates` that supports `locale`; the component's own
// delegate answers when none does.
const CalendarLocalizations& resolveCalendarLocalizations(
    const std::vector<const CalendarLocalizationsDelegate*>& delegates, const AppLocale& locale);

}  // namespace qd::framework
