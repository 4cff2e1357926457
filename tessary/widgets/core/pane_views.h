#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class QScrollArea;
class QWidget;

namespace qd::tessary {

// `body` in a frameless, see-through scroll area; `horizontal` scrolls sideways instead of down.
QScrollArea* transparentScroller(QWidget* body, bool horizontal = false);

// The pane's dialogs: a rounded card with a title row, the content and a row of actions; pressing
// an action closes the overlay that holds the card with the action's value.
QWidget* dialogCard(QWidget* titleRow, QWidget* content, QList<std::pair<QWidget*, QVariant>> actions);
// A pill-shaped action of such a dialog.
QWidget* dialogButton(const QString& label, const QColor& fill, const QColor& text, const QString& name);

}  // namespace qd::tessary
