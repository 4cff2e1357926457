#pragma once

#include <QAbstractAnimation>
#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qd::framework {

// Carries a dialog's closing value to the coroutine waiting for it. It lives in the waiting
// coroutine, so the value arrives even when the dialog itself is destroyed while it is delivered.
class DialogOutcome : public QObject {
    Q_OBJECT

signals:
    void decided(const QVariant& value);
};

// How an overlay looks and where it puts its dialog. The default dims the window and centres the
// dialog at its size hint.
struct ModalOverlayOptions {
    QColor barrierColor = QColor(0, 0, 0, 138);
    // The dialog's geometry inside the overlay's rectangle; empty: centred.
    std::function<QRect(const QRect& area, QWidget* dialog)> placement;
};

// A dialog shown over the whole window of its context: a dimming barrier with the dialog view
// centred on it. A press on the barrier (when `barrierDismissible`) or Escape dismisses it with no
// value; `close(value)` closes it with one. Focus stays inside while it is open (Tab cycles
// through the dialog), and returns to where it was afterwards. It deletes itself once closed.
class ModalOverlay : public QWidget {
    Q_OBJECT

public:
    // `context` is any widget of the window to cover.
    ModalOverlay(QWidget* context, QWidget* dialog, bool barrierDismissible, ModalOverlayOptions options = {});
    // An overlay destroyed while open (its window went away) counts as dismissed.
    ~ModalOverlay() override;

    QWidget* dialog() const { return dialog_; }
    bool barrierDismissible() const { return barrierDismissible_; }
    bool isClosed() const { return closed_; }

    // Closes with `value`; later calls do nothing.
    void close(const QVariant& value);
    // Closes with no value (a press outside, Escape).
    void dismiss() { close(QVariant()); }

    // The overlay that holds `widget`, or null.
    static ModalOverlay* of(const QWidget* widget);
    // The overlays open over the window of `context`, oldest first.
    static QList<ModalOverlay*> openOver(const QWidget* context);

    // Shows the overlay and completes with the closing value (invalid when dismissed).
    static QCoro::Task<QVariant> open(QWidget* context, QWidget* dialog, bool barrierDismissible,
                                      ModalOverlayOptions options = {});

    // Places the dialog again (after its size hint changed).
    void updatePlacement() { place(); }

signals:
    void closed(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void place();

    QWidget* dialog_;
    bool barrierDismissible_;
    ModalOverlayOptions options_;
    bool closed_ = false;
    QPointer<QWidget> previousFocus_;
};

}  // namespace qd::framework
