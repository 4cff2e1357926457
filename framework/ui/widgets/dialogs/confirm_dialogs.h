#pragma once

#include "framework/ui/widgets/box/decorated_box.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QAbstractButton;
class QColor;
class QVBoxLayout;

namespace qd::framework {

class PaintedButton;
enum class AppIcon;

enum class DialogType { normal, warning, error };

// The colour of a dialog of that type: the main colour, orange or red.
QColor dialogAccent(DialogType type);
// Lays out `body` as a dialog's column (16 apart) and puts the head row in it: the icon in `accent`
// and the title. The caller adds the rest.
QVBoxLayout* dialogColumnWithHead(QWidget* body, AppIcon icon, const QString& title, const QColor& accent);
// A button of the dialogs' action row: rounded, 40 high, its label in `textColor`.
PaintedButton* dialogActionButton(const QString& text, const QColor& fill, const QColor& textColor,
                                  const QColor& border, QWidget* parent);

// The confirmation dialog: title "提示", the message, a cancel and a confirm button; its style
// sets the accent colour and icon.
class ConfirmDialog : public DecoratedBox {
    Q_OBJECT

public:
    // `title` and `icon` default to "提示" and the round information sign.
    ConfirmDialog(const QString& text, const QString& cancelText, const QString& confirmText, DialogType type,
                  QWidget* parent = nullptr, const QString& title = {}, std::optional<AppIcon> icon = {});

    QAbstractButton* cancelButton() const { return cancel_; }
    QAbstractButton* confirmButton() const { return confirm_; }
    DialogType type() const { return type_; }

private:
    QAbstractButton* cancel_;
    QAbstractButton* confirm_;
    DialogType type_;
};

struct ConfirmOptions {
    std::function<void()> cancel;
    QString cancelButtonText = QStringLiteral("取消");
    std::function<void()> confirm;
    QString confirmButtonText = QStringLiteral("确定");
    DialogType dialogType = DialogType::normal;
    QString title;                // empty: "提示"
    std::optional<AppIcon> icon;  // none: the round information sign
};

// Asks to confirm `text` over the window of `context`. Completes with true (confirm; then
// `confirm` runs), false (cancel; then `cancel` runs) or none (dismissed outside; nothing runs).
// The dialog is closed before the callback runs.
QCoro::Task<std::optional<bool>> showConfirm(QWidget* context, QString text, ConfirmOptions options = {});

// The delete confirmation: `showConfirm` in the error style, with no cancel callback.
QCoro::Task<std::optional<bool>> showConfirmDel(QWidget* context, QString text, std::function<void()> confirm,
                                                QString confirmButtonText = QStringLiteral("确定"));

}  // namespace qd::framework
