#pragma once

#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

namespace qd::framework {

// How a tap on an enabled button changes the selection.
struct GroupSelectionMode {
    bool radioMode = true;  // single selection
    // Multiple selection only: the most indexes that may be selected at once.
    std::optional<int> selectLimit;
};

// The selection of a group of buttons. The screen may own it (to preset, read or clear the
// selection) or leave it to the group. Every change notifies through `changed`.
class GroupButtonController : public QObject {
    Q_OBJECT

public:
    using DisablePressed = std::function<void(int index)>;

    struct Init {
        std::optional<int> selectedIndex;
        QList<int> selectedIndexes;
        DisablePressed onDisablePressed;
    };

    explicit GroupButtonController(Init init = {}, QObject* parent = nullptr);

    const std::optional<int>& selectedIndex() const { return selectedIndex_; }
    const QSet<int>& selectedIndexes() const { return selectedIndexes_; }
    // Nothing here adds to it: a screen that disables buttons sets it with `setDisabledIndexes`.
    const QSet<int>& disabledIndexes() const { return disabledIndexes_; }
    void setDisabledIndexes(const QSet<int>& indexes);
    bool isDisabled(int index) const { return disabledIndexes_.contains(index); }

    void setOnDisablePressed(DisablePressed callback) { onDisablePressed_ = std::move(callback); }
    // Tells the disable callback (when set) that `index` was pressed while disabled.
    void notifyDisablePressed(int index) const;

    // A disabled index only tells the disable callback; otherwise `index` becomes the one selection.
    void selectIndex(int index);
    // Drops disabled indexes (silently), then flips each remaining one in order; notifies once.
    void toggleIndexes(const QList<int>& indexes);
    void unselectAll();

    // Whether `index` is selected under `mode`.
    bool isSelected(int index, const GroupSelectionMode& mode) const;
    // A tap on button `index`, as the group handles it: a disabled one tells the disable callback;
    // single selection selects it (a selected one stays selected); multiple selection toggles it
    // unless the limit is reached and it is not selected. Returns whether it is selected afterwards.
    bool press(int index, const GroupSelectionMode& mode);

signals:
    void changed();

private:
    std::optional<int> selectedIndex_;
    QSet<int> selectedIndexes_;
    QSet<int> disabledIndexes_;
    DisablePressed onDisablePressed_;
};

}  // namespace qd::framework
