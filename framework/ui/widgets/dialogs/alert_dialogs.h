#pragma once

#include "framework/ui/widgets/box/decorated_box.h"

#include <QPointer>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qd::framework {

// The application's alert dialog: an optional title view, the content view and an optional row
// of actions (centred; they stack 20 apart when one row is too narrow).
class CommonAlertDialog : public DecoratedBox {
    Q_OBJECT

public:
    CommonAlertDialog(QWidget* content, QList<QWidget*> actions = {}, QWidget* title = nullptr,
                      QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    QWidget* titleView() const { return title_; }
    const QList<QWidget*>& actions() const { return actions_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    QWidget* content_;
    QWidget* title_;
    QList<QWidget*> actions_;
};

// The caller's handle on a dialog it opened: notifies its listeners and holds the dialog's view
// context once the dialog is built, so that the caller's own buttons can close it.
class SheetController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void notifyListeners() { emit notified(); }
    void setContext(QWidget* context) { context_ = context; }
    bool hasContext() const { return !context_.isNull(); }
    // Raises Error when it holds no context.
    QWidget* context() const;

signals:
    void notified();

private:
    QPointer<QWidget> context_;
};

struct CustomAlertDialogOptions {
    QList<QWidget*> actions;
    bool barrierDismissible = true;
    qreal constraintsRate = 0;
    SheetController* controller = nullptr;
    std::function<void()> onClose;
};

// Opens a CommonAlertDialog over the window of `context`, titled by a row of `title`, a gap and a
// red close button, and completes with whatever the dialog is closed with (invalid when dismissed).
QCoro::Task<QVariant> showCustomAlertDialog(QWidget* content, QWidget* context, QString title,
                                            CustomAlertDialogOptions options = {});

// The dashboard's history of assistant sessions: a custom alert dialog titled "历史会话" at 0.8 of
// the window.
QCoro::Task<QVariant> showCustomModal(QList<QWidget*> actions, QWidget* content, QWidget* context,
                                      SheetController* controller, std::function<void()> onClose);

// Closes the dialog that holds `insideDialog` with `value`; false when it is in no open dialog.
bool closeDialog(QWidget* insideDialog, const QVariant& value = {});

// The size the content gets for `constraintsRate` r in a window of `window`: r × width by
// r × 0.85 × height when r > 0, else none (the content keeps its own size).
std::optional<QSizeF> dialogContentSize(qreal constraintsRate, const QSizeF& window);

}  // namespace qd::framework
