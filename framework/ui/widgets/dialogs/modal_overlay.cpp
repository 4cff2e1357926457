#include "framework/ui/widgets/dialogs/modal_overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <qcoro/qcorosignal.h>

namespace qd::framework {

ModalOverlay::ModalOverlay(QWidget* context, QWidget* dialog, bool barrierDismissible, ModalOverlayOptions options)
    : QWidget(context->window()),
      dialog_(dialog),
      barrierDismissible_(barrierDismissible),
      options_(std::move(options)) {
    setObjectName(QStringLiteral("modalOverlay"));
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
    previousFocus_ = QApplication::focusWidget();
    dialog_->setParent(this);
    parentWidget()->installEventFilter(this);
    place();
    show();
    raise();
    dialog_->show();
    focusNextPrevChild(true);
}

ModalOverlay::~ModalOverlay() {
    if (!closed_) {
        closed_ = true;
        emit closed(QVariant());
    }
}

void ModalOverlay::place() {
    setGeometry(parentWidget()->rect());
    if (options_.placement) {
        dialog_->setGeometry(options_.placement(rect(), dialog_));
        return;
    }
    const QSize hint = dialog_->sizeHint().boundedTo(size() - QSize(40, 40)).expandedTo(dialog_->minimumSizeHint());
    QSize s = hint;
    if (dialog_->hasHeightForWidth()) {
        s.setHeight(std::min(height() - 40, std::max(hint.height(), dialog_->heightForWidth(s.width()))));
    }
    dialog_->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
}

void ModalOverlay::close(const QVariant& value) {
    if (closed_) {
        return;
    }
    closed_ = true;
    hide();
    parentWidget()->removeEventFilter(this);
    if (previousFocus_) {
        previousFocus_->setFocus(Qt::PopupFocusReason);
    }
    emit closed(value);
    deleteLater();
}

ModalOverlay* ModalOverlay::of(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto* overlay = qobject_cast<ModalOverlay*>(const_cast<QWidget*>(w))) {
            return overlay;
        }
    }
    return nullptr;
}

QList<ModalOverlay*> ModalOverlay::openOver(const QWidget* context) {
    QList<ModalOverlay*> open;
    for (ModalOverlay* o : context->window()->findChildren<ModalOverlay*>(Qt::FindDirectChildrenOnly)) {
        if (!o->isClosed()) {
            open << o;
        }
    }
    return open;
}

QCoro::Task<QVariant> ModalOverlay::open(QWidget* context, QWidget* dialog, bool barrierDismissible,
                                         ModalOverlayOptions options) {
    const auto outcome = std::make_unique<DialogOutcome>();
    auto* overlay = new ModalOverlay(context, dialog, barrierDismissible, std::move(options));
    connect(overlay, &ModalOverlay::closed, outcome.get(), &DialogOutcome::decided);
    const QVariant value = co_await qCoro(outcome.get(), &DialogOutcome::decided);
    co_return value;
}

void ModalOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), options_.barrierColor);
}

void ModalOverlay::mousePressEvent(QMouseEvent* event) {
    if (!dialog_->geometry().contains(event->position().toPoint()) && barrierDismissible_) {
        dismiss();
    }
    event->accept();
}

void ModalOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && barrierDismissible_) {
        dismiss();
        return;
    }
    event->accept();
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

bool ModalOverlay::focusNextPrevChild(bool next) {
    // Cycle within the dialog.
    QWidget* current = QApplication::focusWidget();
    QWidget* w = current != nullptr && isAncestorOf(current) ? current : dialog_;
    for (int guard = 0; guard < 1000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (dialog_->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

}  // namespace qd::framework
