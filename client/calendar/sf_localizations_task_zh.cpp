#include "client/calendar/sf_localizations_task_zh.h"

namespace qd::client {

const SfLocalizationsTaskZh& SfLocalizationsTaskZh::instance() {
    static const SfLocalizationsTaskZh table;
    return table;
}

const SfLocalizationsTaskZhDelegate& SfLocalizationsTaskZhDelegate::instance() {
    static const SfLocalizationsTaskZhDelegate delegate;
    return delegate;
}

bool SfLocalizationsTaskZhDelegate::isSupported(const framework::AppLocale& locale) const {
    return locale.languageCode == QLatin1String("zh");
}

const framework::CalendarLocalizations& SfLocalizationsTaskZhDelegate::load(
    const framework::AppLocale&) const {
    return SfLocalizationsTaskZh::instance();
}

std::vector<const framework::CalendarLocalizationsDelegate*> appCalendarLocalizationsDelegates() {
    return {&SfLocalizationsTaskZhDelegate::instance(),
            &framework::DefaultCalendarLocalizationsDelegate::instance()};
}

}  // namespace qd::client
