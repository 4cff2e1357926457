#include "client/app/dialog_presenter.h"

#include "client/logging.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <qcoro/qcorosignal.h>

namespace qd::client {

namespace {

constexpr int kToastMs = 3000;

QMessageBox::Icon iconOf(DialogType type) {
    switch (type) {
        case DialogType::Warning:
            return QMessageBox::Warning;
        case DialogType::Error:
            return QMessageBox::Critical;
        case DialogType::Info:
        case DialogType::Success:
            return QMessageBox::Information;
        case DialogType::Normal:
            break;
    }
    return QMessageBox::Question;
}

}  // namespace

DialogPresenter::~DialogPresenter() = default;

QCoro::Task<bool> MessageBoxDialogPresenter::ask(DialogRequest request) {
    QPointer<QMessageBox> box = new QMessageBox(iconOf(request.type), request.title, request.message,
                                                QMessageBox::NoButton, window_.data());
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* confirm = box->addButton(request.confirmText, QMessageBox::AcceptRole);
    if (request.cancelText) {
        box->addButton(*request.cancelText, QMessageBox::RejectRole);
    }
    box->setDefaultButton(confirm);
    box->open();
    co_await qCoro(box.data(), &QMessageBox::finished);
    co_return box && box->clickedButton() == confirm;
}

void MessageBoxDialogPresenter::showToast(const QString& text) {
    qCInfo(lcClient).noquote() << "toast:" << text;
    if (!window_) {
        return;
    }
    auto* label = new QLabel(text, window_);
    label->setObjectName(QStringLiteral("toast"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(
        QStringLiteral("QLabel#toast { background: #438AFF; color: white; font-size: 16px;"
                       " border-radius: 6px; padding: 10px 18px; }"));
    label->adjustSize();
    label->move((window_->width() - label->width()) / 2, 16);
    label->show();
    label->raise();
    QTimer::singleShot(kToastMs, label, &QObject::deleteLater);
}

}  // namespace qd::client
