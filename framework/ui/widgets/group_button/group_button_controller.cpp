#include "framework/ui/widgets/group_button/group_button_controller.h"

namespace qd::framework {

GroupButtonController::GroupButtonController(Init init, QObject* parent)
    : QObject(parent),
      selectedIndex_(init.selectedIndex),
      selectedIndexes_(init.selectedIndexes.cbegin(), init.selectedIndexes.cend()),
      onDisablePressed_(std::move(init.onDisablePressed)) {}

void GroupButtonController::setDisabledIndexes(const QSet<int>& indexes) {
    if (disabledIndexes_ == indexes) {
        return;
    }
    disabledIndexes_ = indexes;
    emit changed();
}

void GroupButtonController::notifyDisablePressed(int index) const {
    if (onDisablePressed_) {
        onDisablePressed_(index);
    }
}

void GroupButtonController::selectIndex(int index) {
    if (isDisabled(index)) {
        notifyDisablePressed(index);
        return;
    }
    selectedIndex_ = index;
    selectedIndexes_ = {index};
    emit changed();
}

void GroupButtonController::toggleIndexes(const QList<int>& indexes) {
    for (int index : indexes) {
        if (isDisabled(index)) {
            continue;
        }
        if (!selectedIndexes_.remove(index)) {
            selectedIndexes_.insert(index);
        }
    }
    emit changed();
}

void GroupButtonController::unselectAll() {
    selectedIndex_.reset();
    selectedIndexes_.clear();
    emit changed();
}

bool GroupButtonController::isSelected(int index, const GroupSelectionMode& mode) const {
    return mode.radioMode ? selectedIndex_ == index : selectedIndexes_.contains(index);
}

bool GroupButtonController::press(int index, const GroupSelectionMode& mode) {
    if (isDisabled(index)) {
        notifyDisablePressed(index);
        return false;
    }
    if (mode.radioMode) {
        selectIndex(index);
    } else {
        const bool limitReached =
            mode.selectLimit && int(selectedIndexes_.size()) >= *mode.selectLimit && !selectedIndexes_.contains(index);
        if (!limitReached) {
            toggleIndexes({index});
        }
    }
    return isSelected(index, mode);
}

}  // namespace qd::framework
