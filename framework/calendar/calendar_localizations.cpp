#include "framework/calendar/calendar_localizations.h"

namespace qd::framework {

const DefaultCalendarLocalizationsDelegate& DefaultCalendarLocalizationsDelegate::instance() {
    static const DefaultCalendarLocalizationsDelegate delegate;
    return delegate;
}

const CalendarLocalizations& DefaultCalendarLocalizationsDelegate::load(const AppLocale& locale) const {
    static const CalendarLocalizationsZh zh;
    static const CalendarLocalizationsEn en;
    if (locale.languageCode == QLatin1String("zh")) {
        return zh;
    }
    return en;
}

const CalendarLocalizations& resolveCalendarLocalizations(
    const std::vector<const CalendarLocalizationsDelegate*>& delegates, const AppLocale& locale) {
    for (const CalendarLocalizationsDelegate* delegate : delegates) {
        if (delegate != nullptr && delegate->isSupported(locale)) {
            return delegate->load(locale);
        }
    }
    return DefaultCalendarLocalizationsDelegate::instance().load(locale);
}

}  // namespace qd::framework
