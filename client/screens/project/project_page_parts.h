#pragma once

#include "framework/ui/widgets/buttons/buttons.h"

#include <Qt>

#include <functional>
#include <memory>

class QFrame;
class QScrollArea;
class QToolButton;
class QWidget;

namespace qd::client {

class ProjectStore;

// Small views the project page's tabs and panels share.

// An icon button as wide as its icon and label.
framework::IconTextButtonOptions compactButton(qreal iconSize = 24);
// A one-pixel rule across the parent.
QFrame* thinDivider(QWidget* parent);
// `content` in a frameless area that scrolls along `orientation` only.
QScrollArea* scrollingArea(QWidget* content, QWidget* parent, Qt::Orientation orientation);
// Reloads the application's group list after a group changed, without waiting; a failure is
// recorded by the client and kept in the store's error text.
void reloadGroups(std::shared_ptr<ProjectStore> store);
// The red close icon of a panel.
QToolButton* panelCloseButton(QWidget* parent, std::function<void()> onClose);

}  // namespace qd::client
