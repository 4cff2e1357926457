#pragma once

#include "framework/ui/widgets/buttons/buttons.h"
#include "widgets/date/picker/date_range.h"

#include <QString>
#include <Qt>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QFrame;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace qd::framework {
class Clock;
class FormState;
class TextEditingController;
}  // namespace qd::framework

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
// The column of a form panel on `content` (named `objectName`), headed by `title` and the close icon.
QVBoxLayout* formPanelColumn(QWidget* content, const QString& objectName, QWidget* title,
                             std::function<void()> onClose);
// The required "名称" (2 to 20 characters) and "描述" (2 to 500, five lines) fields of a project or
// group form.
// The range dialog of the project forms over `anchor`, opened on `initial`, at most `maxDays` long;
// none when cancelled. `anchor` is not touched once the dialog is open.
QCoro::Task<std::optional<widgets::DateRange>> pickProjectRange(QWidget* anchor, framework::Clock& clock,
                                                                std::optional<widgets::DateRange> initial,
                                                                int maxDays);
void addNameAndDescription(framework::FormState* form, QVBoxLayout* column,
                           framework::TextEditingController* name,
                           framework::TextEditingController* description, QWidget* parent);

}  // namespace qd::client
