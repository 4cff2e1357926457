#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include <memory>

namespace qd::framework {
struct ThemeData;
}

namespace qd::widgets {

// Which parts of a moment a sheet edits; seconds are never offered.
enum class DateTimePickerType { date = 0, time = 1, datetime = 2 };

// The sheet's texts.
struct BoardPickerLanguages {
    QString todayLabel;
    QString tomorrowLabel;
    QString confirmLabel;
    QString nowLabel;
    QString locale;
};

// The settings every sheet opens with (`BoardDateTimeOptions::standard()`).
struct BoardDateTimeOptions {
    BoardPickerLanguages languages;
    int weekStartDay = 7;  // Sunday; 1 = Monday … 7 = Sunday
    QString pickerFormat;

    static const BoardDateTimeOptions& standard();

    // Colour roles, looked up in the installed theme at every call so a theme switch reaches
    // every part at its next paint.
    static QColor backgroundColor(const framework::ThemeData& theme);  // page background
    static QColor foregroundColor(const framework::ThemeData& theme);  // card colour
    static QColor textColor(const framework::ThemeData& theme);        // large body text
    static QColor activeColor(const framework::ThemeData& theme);      // primary
    // White on the active colour; in the dark theme, whose primary colour is light, the theme's
    // on-primary colour, so the text stays readable.
    static QColor activeTextColor(const framework::ThemeData& theme);
};

// The record made from the sheet's value after every change; the kind follows the picker type.
class BoardDateTimeCommonResult {
public:
    virtual ~BoardDateTimeCommonResult() = default;
    static std::unique_ptr<BoardDateTimeCommonResult> init(DateTimePickerType type, const QDateTime& value);
};

class BoardDateResult : public BoardDateTimeCommonResult {
public:
    int year = 0;
    int month = 0;
    int day = 0;
};

class BoardTimeResult : public BoardDateTimeCommonResult {
public:
    int hour = 0;
    int minute = 0;
};

class BoardDateTimeResult : public BoardDateTimeCommonResult {
public:
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
};

}  // namespace qd::widgets
