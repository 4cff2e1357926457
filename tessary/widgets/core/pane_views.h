#pragma once

#include "framework/core/locator.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>

class QScrollArea;
class QWidget;

namespace qd::tessary {

// The service locator's instance of T, or null while none is registered and ready.
template <class T>
std::shared_ptr<T> registeredService() {
    framework::Locator& locator = framework::Locator::instance();
    return locator.isReady<T>() ? locator.get<T>() : nullptr;
}

// Puts `next` in the place of `body` in the column of `owner` (made on first use); the old view
// goes later, so a press inside it may finish.
void replaceBody(QWidget* owner, QWidget*& body, QWidget* next);

// `body` in a frameless, see-through scroll area; `horizontal` scrolls sideways instead of down.
QScrollArea* transparentScroller(QWidget* body, bool horizontal = false);

// The pane's dialogs: a rounded card with a title row, the content and a row of actions; pressing
// an action closes the overlay that holds the card with the action's value.
QWidget* dialogCard(QWidget* titleRow, QWidget* content, QList<std::pair<QWidget*, QVariant>> actions);
// A pill-shaped action of such a dialog.
QWidget* dialogButton(const QString& label, const QColor& fill, const QColor& text, const QString& name);

}  // namespace qd::tessary
