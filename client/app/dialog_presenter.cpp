#include "client/app/dialog_presenter.h"

#include "client/logging.h"

#include "framework/ui/widgets/dialogs/alert_dialogs.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/toast/toast_host.h"

#include <QLabel>
#include <QPushButton>

namespace qd::client {

namespace {

framework::DialogType kitTypeOf(DialogType type) {
    switch (type) {
        case DialogType::Warning:
            return framework::DialogType::warning;
        case DialogType::Error:
            return framework::DialogType::error;
        case DialogType::Normal:
        case DialogType::Info:
        case DialogType::Success:
            break;
    }
    return framework::DialogType::normal;
}

}  // namespace

DialogPresenter::~DialogPresenter() = default;

QCoro::Task<bool> KitDialogPresenter::ask(DialogRequest request) {
    if (!window_) {
        qCInfo(lcClient).noquote() << "dialog without a window:" << request.title;
        co_return false;
    }
    if (request.cancelText) {
        framework::ConfirmOptions options;
        options.cancelButtonText = *request.cancelText;
        options.confirmButtonText = request.confirmText;
        options.dialogType = kitTypeOf(request.type);
        const std::optional<bool> answer = co_await framework::showConfirm(window_, request.message, options);
        co_return answer.value_or(false);
    }
    auto* message = new QLabel(request.message);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* confirm = new QPushButton(request.confirmText);
    confirm->setProperty("buttonStyle", QStringLiteral("filled"));
    confirm->setDefault(true);
    QObject::connect(confirm, &QPushButton::clicked, confirm, [confirm] { framework::closeDialog(confirm, true); });
    framework::CustomAlertDialogOptions options;
    options.actions = {confirm};
    const QVariant answer = co_await framework::showCustomAlertDialog(message, window_, request.title, options);
    co_return answer.isValid() && answer.toBool();
}

void KitDialogPresenter::showToast(const QString& text) {
    if (!window_) {
        qCInfo(lcClient).noquote() << "toast without a window";
        return;
    }
    if (!toasts_) {
        toasts_ = new framework::ToastHost(window_);
    }
    static_cast<framework::ToastHost*>(toasts_.data())->showToast(text);
}

}  // namespace qd::client
