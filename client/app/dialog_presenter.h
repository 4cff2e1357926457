#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::client {

// Sets the colour and icon of a dialog.
enum class DialogType { Normal, Info, Warning, Error, Success };

// One modal dialog: a title, the message, a confirm button and, for a confirmation, a cancel
// button.
struct DialogRequest {
    QString title = QStringLiteral("提示");
    QString message;
    QString confirmText = QStringLiteral("确定");
    // None: an information dialog with the confirm button only.
    std::optional<QString> cancelText;
    DialogType type = DialogType::Normal;
};

// Where the application's dialogs and toasts appear. The UI kit provides the real one; tests
// answer dialogs themselves.
class DialogPresenter {
public:
    virtual ~DialogPresenter();

    // Shows the dialog modally; true when the confirm button closed it, false otherwise.
    virtual QCoro::Task<bool> ask(DialogRequest request) = 0;
    // A short notice that goes away by itself.
    virtual void showToast(const QString& text) = 0;
};

// The UI kit's dialogs drawn inside the main window (the confirmation dialog, or an alert with
// one confirm button) and its toast overlay.
class KitDialogPresenter final : public DialogPresenter {
public:
    // `window` may be null (dialogs and toasts are then only logged and answered with false).
    explicit KitDialogPresenter(QWidget* window = nullptr) : window_(window) {}

    QCoro::Task<bool> ask(DialogRequest request) override;
    void showToast(const QString& text) override;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> toasts_;
};

}  // namespace qd::client
