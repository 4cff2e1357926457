#pragma once

#include <QVariant>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qd::tessary {

// `content` on a sheet with rounded top corners and a drag handle.
QWidget* bottomSheetFrame(QWidget* content);

// Shows `sheet` as a modal sheet rising from the bottom of the window of `context`, `heightFactor`
// of the window tall (at most 760 wide, centred); a press outside dismisses it. Completes with the
// closing value (invalid when dismissed).
QCoro::Task<QVariant> openBottomSheet(QWidget* context, QWidget* sheet, qreal heightFactor);

}  // namespace qd::tessary
