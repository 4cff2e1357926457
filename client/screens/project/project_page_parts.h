#pragma once

#include "framework/ui/widgets/buttons/buttons.h"

#include <Qt>

#include <functional>

class QFrame;
class QScrollArea;
class QToolButton;
class QWidget;

namespace qd::client {

// Small views the project page's tabs and panels share.

// An icon button as wide as its icon and label.
framework::IconTextButtonOptions compactButton(qreal iconSize = 24);
// A one-pixel rule across the parent.
QFrame* thinDivider(QWidget* parent);
// `content` in a frameless area that scrolls along `orientation` only.
QScrollArea* scrollingArea(QWidget* content, QWidget* parent, Qt::Orientation orientation);
// The red close icon of a panel.
QToolButton* panelCloseButton(QWidget* parent, std::function<void()> onClose);

}  // namespace qd::client
