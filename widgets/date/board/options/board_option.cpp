#include "widgets/date/board/options/board_option.h"

#include "framework/ui/theme/theme_data.h"

namespace qd::widgets {

const BoardDateTimeOptions& BoardDateTimeOptions::standard() {
    static const BoardDateTimeOptions options{
        BoardPickerLanguages{QStringLiteral("今天"), QStringLiteral("明天"), QStringLiteral("确认"),
                             QStringLiteral("现在"), QStringLiteral("zh")},
        7, QStringLiteral("yMd")};
    return options;
}

QColor BoardDateTimeOptions::backgroundColor(const framework::ThemeData& theme) {
    return theme.scaffoldBackground;
}

QColor BoardDateTimeOptions::foregroundColor(const framework::ThemeData& theme) {
    return theme.card.background;
}

QColor BoardDateTimeOptions::textColor(const framework::ThemeData& theme) {
    const QColor own = theme.textTheme.bodyLarge.color;
    return own.isValid() ? own : theme.colorScheme.onSurface;
}

QColor BoardDateTimeOptions::activeColor(const framework::ThemeData& theme) {
    return theme.colorScheme.primary;
}

QColor BoardDateTimeOptions::activeTextColor(const framework::ThemeData& theme) {
    return theme.brightness == framework::Brightness::Dark ? theme.colorScheme.onPrimary : QColor(Qt::white);
}

std::unique_ptr<BoardDateTimeCommonResult> BoardDateTimeCommonResult::init(DateTimePickerType type,
                                                                           const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    switch (type) {
        case DateTimePickerType::date: {
            auto result = std::make_unique<BoardDateResult>();
            result->year = d.year();
            result->month = d.month();
            result->day = d.day();
            return result;
        }
        case DateTimePickerType::time: {
            auto result = std::make_unique<BoardTimeResult>();
            result->hour = t.hour();
            result->minute = t.minute();
            return result;
        }
        case DateTimePickerType::datetime:
            break;
    }
    auto result = std::make_unique<BoardDateTimeResult>();
    result->year = d.year();
    result->month = d.month();
    result->day = d.day();
    result->hour = t.hour();
    result->minute = t.minute();
    return result;
}

}  // namespace qd::widgets
