#pragma once

#include "widgets/date/board/utils/date_time_util.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qd::widgets {

// What a wheel's model asks of the wheel's view while the view exists.
class PickerItemView {
public:
    virtual ~PickerItemView() = default;
    // Selects `index` and turns the wheel there (ignored when the list has no such entry).
    virtual void toAnimateChange(int index) = 0;
    // Takes a new list and selection.
    virtual void updateState(const QList<int>& items, int index) = 0;
    virtual QString fieldText() const = 0;
    virtual void setFieldText(const QString& text) = 0;
    // Whether the wheel's number field holds the keyboard focus.
    virtual bool fieldHasFocus() const = 0;
    virtual void focusField() = 0;
    virtual void unfocusField() = 0;
};

// The model of one wheel: its allowed values (ascending by one, entry i at index i), the selected
// entry, the limits and how a selection turns into a date-time.
class BoardPickerItemOption {
public:
    // The wheel of `type` at `date`, limited by the sheet's default limits; the year wheel
    // through year().
    static BoardPickerItemOption init(DateType type, const QDateTime& date);
    // The year wheel: 1970 to 2050, widened to take in `date`'s own year when that lies outside.
    static BoardPickerItemOption year(const QDateTime& date);

    // The values from the first to the last allowed at `date` between `min` and `max`.
    static QList<int> minmaxList(DateType type, const QDateTime& date, const QDateTime& min,
                                 const QDateTime& max);
    // The first index holding `value`, 0 when none does.
    static int indexFromValue(int value, const QList<int>& items);

    DateType type() const { return type_; }
    const QList<int>& itemMap() const { return items_; }
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index) { selectedIndex_ = index; }
    const QDateTime& minimumDate() const { return minimumDate_; }
    const QDateTime& maximumDate() const { return maximumDate_; }

    // The value at the selected entry.
    int value() const;
    std::optional<int> getIndexFromValue(int value) const;

    // `date` with this wheel's part replaced by value() (the day by `newDay` when given, on the
    // year, month and day wheels); seconds and smaller parts cleared except on a second wheel.
    QDateTime calcDate(const QDateTime& date, std::optional<int> newDay = std::nullopt) const;
    // Selects `date`'s part (index 0 when it is not listed) and turns the wheel there.
    void changeDate(const QDateTime& date);
    // Recomputes the list for `date` and keeps or clamps the selection.
    void updateList(const QDateTime& date);
    void updateState(int value);
    // The day wheel's list for `date`'s month.
    void updateDayMap(const QDateTime& date);
    // The year field lost the focus: a text that is not one of the listed years turns the wheel
    // to the current year (`now`) and writes it into the field.
    void checkInputField(const QDateTime& now);

    PickerItemView* view() const { return view_; }
    void attachView(PickerItemView* view) { view_ = view; }

    // Run first whenever the wheel's number field gains or loses the focus (the sheet's own
    // reaction, before the wheel's).
    void setFocusListener(std::function<void()> listener) { focusListener_ = std::move(listener); }
    void notifyFocusChanged() const {
        if (focusListener_) {
            focusListener_();
        }
    }

private:
    BoardPickerItemOption(DateType type, QDateTime minimum, QDateTime maximum, const QDateTime& date);

    DateType type_;
    QDateTime minimumDate_;
    QDateTime maximumDate_;
    QList<int> items_;
    int selectedIndex_ = 0;
    PickerItemView* view_ = nullptr;
    std::function<void()> focusListener_;
};

}  // namespace qd::widgets
