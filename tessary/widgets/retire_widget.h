#pragma once

#include <QWidget>

namespace qd::tessary {

// Takes a view out of its parent now and deletes it once control is back in the event loop: a
// rebuild may run inside a signal of one of the view's own buttons, and lookups among the parent's
// children must not find the old view meanwhile.
inline void retireWidget(QWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

}  // namespace qd::tessary
