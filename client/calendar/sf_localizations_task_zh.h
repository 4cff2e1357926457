#pragma once

#include "framework/calendar/calendar_localizations.h"

#include <vector>

namespace qd::client {

// The calendar's Chinese table with the task wording: a day or period without appointments reads
// "暂无任务".
class SfLocalizationsTaskZh final : public framework::CalendarLocalizationsZh {
public:
    static const SfLocalizationsTaskZh& instance();

    QString noEventsCalendarLabel() const override { return QStringLiteral("暂无任务"); }
};

// Supplies SfLocalizationsTaskZh for every Chinese locale, whatever its edition.
class SfLocalizationsTaskZhDelegate final : public framework::CalendarLocalizationsDelegate {
public:
    static const SfLocalizationsTaskZhDelegate& instance();

    bool isSupported(const framework::AppLocale& locale) const override;
    const framework::CalendarLocalizations& load(const framework::AppLocale& locale) const override;
    bool shouldReload(const framework::CalendarLocalizationsDelegate&) const override { return false; }
};

// The application's calendar delegates in order: the task table for Chinese, then the
// component's own.
std::vector<const framework::CalendarLocalizationsDelegate*> appCalendarLocalizationsDelegates();

}  // namespace qd::client
