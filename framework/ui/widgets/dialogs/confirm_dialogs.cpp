#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/theme/theme_style_sheet.h"

#include "framework/ui/widgets/buttons/painted_button.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/text/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qd::framework {

QColor dialogAccent(DialogType type) {
    switch (type) {
    case DialogType::warning:
        return Palette::orange();
    case DialogType::error:
        return Palette::red();
    case DialogType::normal:
        break;
    }
    return AppColors::mainColor();
}

PaintedButton* dialogActionButton(const QString& text, const QColor& fill, const QColor& textColor,
                                  const QColor& border, QWidget* parent) {
    auto* button = new PaintedButton(parent);
    button->setBoxDecoration({fill, BoxBorder::uniform(border, 1), CornerRadii::all(12), {}});
    button->setContentPadding(EdgeInsets::symmetric(24, 10));
    button->setMinimumBoxSize(QSize(96, 40));
    button->setOverlayColor(textColor);
    button->setText(text);
    auto* label = new TextLabel(text, {{}, 16, 600, textColor}, button);
    label->setMaxLines(1);
    button->addChild(label);
    return button;
}

QVBoxLayout* dialogColumnWithHead(QWidget* body, AppIcon icon, const QString& title, const QColor& accent) {
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* iconLabel = new QLabel(body);
    iconLabel->setPixmap(appIconPixmap(icon, 24, accent, body->devicePixelRatioF()));
    head->addWidget(iconLabel);
    head->addWidget(new TextLabel(title, {{}, 20, 700, currentTheme().dialog.content.color}, body), 1);
    column->addLayout(head);
    return column;
}

ConfirmDialog::ConfirmDialog(const QString& text, const QString& cancelText, const QString& confirmText,
                             DialogType type, QWidget* parent, const QString& title, std::optional<AppIcon> icon)
    : DecoratedBox(nullptr, parent), type_(type) {
    const QColor accent = dialogAccent(type);
    const QColor textColor = currentTheme().dialog.content.color;
    auto* body = new QWidget;
    QVBoxLayout* column = dialogColumnWithHead(body, icon.value_or(AppIcon::infoRounded),
                                                title.isEmpty() ? QStringLiteral("提示") : title, accent);
    auto* message = new TextLabel(text, {{}, 16, 400, textColor}, body);
    message->setMinimumWidth(280);
    column->addWidget(message);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    cancel_ = dialogActionButton(cancelText, Qt::transparent, accent, accent, body);
    cancel_->setObjectName(QStringLiteral("confirmCancel"));
    confirm_ = dialogActionButton(confirmText, accent, Palette::white(), accent, body);
    confirm_->setObjectName(QStringLiteral("confirmOk"));
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);
    column->addLayout(buttons);
    setChild(body);
    setDecoration({currentTheme().dialog.background, {}, CornerRadii::all(20), {}});
    setPadding(EdgeInsets::all(24));
    setMaximumWidth(520);
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        if (ModalOverlay* overlay = ModalOverlay::of(this)) {
            overlay->close(false);
        }
    });
    connect(confirm_, &QAbstractButton::clicked, this, [this] {
        if (ModalOverlay* overlay = ModalOverlay::of(this)) {
            overlay->close(true);
        }
    });
}

QCoro::Task<std::optional<bool>> showConfirm(QWidget* context, QString text, ConfirmOptions options) {
    auto* dialog =
        new ConfirmDialog(text, options.cancelButtonText, options.confirmButtonText, options.dialogType, nullptr,
                          options.title, options.icon);
    const QVariant value = co_await ModalOverlay::open(context, dialog, true);
    if (!value.isValid()) {
        co_return std::nullopt;
    }
    const bool confirmed = value.toBool();
    if (confirmed && options.confirm) {
        options.confirm();
    } else if (!confirmed && options.cancel) {
        options.cancel();
    }
    co_return confirmed;
}

QCoro::Task<std::optional<bool>> showConfirmDel(QWidget* context, QString text, std::function<void()> confirm,
                                                QString confirmButtonText) {
    ConfirmOptions options;
    options.confirm = std::move(confirm);
    options.confirmButtonText = std::move(confirmButtonText);
    options.cancelButtonText = QStringLiteral("取消");
    options.dialogType = DialogType::error;
    const std::optional<bool> result = co_await showConfirm(context, text, options);
    co_return result;
}

}  // namespace qd::framework
