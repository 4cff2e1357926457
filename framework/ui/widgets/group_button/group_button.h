#pragma once

#include "framework/ui/widgets/group_button/group_button_controller.h"
#include "framework/ui/widgets/group_button/group_button_options.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace qd::framework {

class GroupButtonItem;

// A row, column or wrapping flow of selectable buttons made from a list of values; the label of a
// button is the text form of its value. The selection lives in a `GroupButtonController`: the
// screen's own when given, otherwise one the group makes. Buttons are in tab order; Space or a
// click presses one.
class GroupButton : public QWidget {
    Q_OBJECT

public:
    using OnSelected = std::function<void(const QVariant& value, int index, bool selected)>;
    // Draws button `index` instead of the standard button; the group makes it clickable.
    using ItemBuilder = std::function<QWidget*(bool selected, int index, QWidget* parent)>;

    struct Config {
        QVariantList buttonValues;
        OnSelected onSelected;  // required
        bool radioMode = true;
        std::optional<int> selectLimit;
        GroupButtonController* controller = nullptr;
        GroupButtonOptions options = defaultGroupButtonOptions();
        ItemBuilder itemBuilder;
    };

    explicit GroupButton(Config config, QWidget* parent = nullptr);

    GroupButtonController* controller() const { return controller_; }
    // Rebuilding with another controller switches to it (or to a new empty one for none); the same
    // controller keeps its selection.
    void setController(GroupButtonController* controller);
    void setButtonValues(const QVariantList& values);

    // The view drawn for button `index` (a GroupButtonItem unless an item builder is set).
    QWidget* buttonAt(int index) const;
    int buttonCount() const { return int(buttons_.size()); }

    // What a tap on button `index` does; the views call it.
    void pressIndex(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void refreshStates();
    GroupSelectionMode mode() const { return {config_.radioMode, config_.selectLimit}; }

    Config config_;
    QPointer<GroupButtonController> controller_;
    GroupButtonController* ownController_ = nullptr;
    QList<QWidget*> buttons_;
    QList<QWidget*> cells_;  // what the layout holds: a button, or a padding cell around it
    QMetaObject::Connection controllerConnection_;
};

}  // namespace qd::framework
