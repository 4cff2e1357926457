#include "framework/ui/widgets/dialogs/alert_dialogs.h"
#include "framework/ui/theme/theme_style_sheet.h"

#include "framework/core/errors.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/layout/flow_layout.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace qd::framework {

namespace {

// Lays the actions out centred in one row, or stacked 20 apart when the row does not fit.
class ActionBar : public QWidget {
public:
    ActionBar(const QList<QWidget*>& actions, QWidget* parent) : QWidget(parent), actions_(actions) {
        for (QWidget* a : actions_) {
            a->setParent(this);
        }
    }
    QSize sizeHint() const override { return {rowWidth(), rowHeight()}; }
    QSize minimumSizeHint() const override { return {0, rowHeight()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return fits(w) ? rowHeight() : stackHeight(); }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (fits(width())) {
            int x = (width() - rowWidth()) / 2;
            for (QWidget* a : actions_) {
                const QSize s = a->sizeHint();
                a->setGeometry(x, (height() - s.height()) / 2, s.width(), s.height());
                x += s.width() + kGap;
            }
            return;
        }
        int y = 0;
        for (QWidget* a : actions_) {
            const QSize s = a->sizeHint().boundedTo(QSize(width(), QWIDGETSIZE_MAX));
            a->setGeometry((width() - s.width()) / 2, y, s.width(), s.height());
            y += s.height() + kStackGap;
        }
    }

private:
    static constexpr int kGap = 8;
    static constexpr int kStackGap = 20;
    bool fits(int w) const { return rowWidth() <= w; }
    int rowWidth() const {
        int w = 0;
        for (QWidget* a : actions_) {
            w += a->sizeHint().width();
        }
        return w + kGap * std::max<int>(0, int(actions_.size()) - 1);
    }
    int rowHeight() const {
        int h = 0;
        for (QWidget* a : actions_) {
            h = std::max(h, a->sizeHint().height());
        }
        return h;
    }
    int stackHeight() const {
        int h = 0;
        for (QWidget* a : actions_) {
            h += a->sizeHint().height();
        }
        return h + kStackGap * std::max<int>(0, int(actions_.size()) - 1);
    }
    QList<QWidget*> actions_;
};

// Holds the content at a fixed size when the dialog is sized by the window.
class SizedBox : public QWidget {
public:
    SizedBox(QWidget* child, QSizeF size, QWidget* parent) : QWidget(parent) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(child);
        setFixedSize(size.toSize());
    }
};

}  // namespace

CommonAlertDialog::CommonAlertDialog(QWidget* content, QList<QWidget*> actions, QWidget* title, QWidget* parent)
    : DecoratedBox(nullptr, parent), content_(content), title_(title), actions_(std::move(actions)) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (title_ != nullptr) {
        auto* titleBox = new QVBoxLayout;
        titleBox->setContentsMargins(10, 4, 10, 0);
        titleBox->addWidget(title_);
        column->addLayout(titleBox);
    }
    auto* contentBox = new QVBoxLayout;
    contentBox->setContentsMargins(8, 8, 8, 8);
    contentBox->addWidget(content_);
    column->addLayout(contentBox, 1);
    if (!actions_.isEmpty()) {
        auto* actionBox = new QVBoxLayout;
        actionBox->setContentsMargins(0, 4, 0, 10);
        actionBox->addWidget(new ActionBar(actions_, body));
        column->addLayout(actionBox);
    }
    setChild(body);
    setReserveShadowRoom(false);
    refresh();
}

void CommonAlertDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        refresh();
    }
    DecoratedBox::changeEvent(event);
}

void CommonAlertDialog::refresh() {
    setDecoration({currentTheme().dialog.background, {}, CornerRadii::all(12), {}});
    setPadding(EdgeInsets::all(12));
}

QWidget* SheetController::context() const {
    if (context_.isNull()) {
        throw Error(QStringLiteral("the sheet controller holds no dialog context"));
    }
    return context_.data();
}

std::optional<QSizeF> dialogContentSize(qreal rate, const QSizeF& window) {
    if (rate <= 0) {
        return std::nullopt;
    }
    return QSizeF(window.width() * rate, window.height() * rate * 0.85);
}

bool closeDialog(QWidget* insideDialog, const QVariant& value) {
    ModalOverlay* overlay = ModalOverlay::of(insideDialog);
    if (overlay == nullptr || overlay->isClosed()) {
        return false;
    }
    overlay->close(value);
    return true;
}

QCoro::Task<QVariant> showCustomAlertDialog(QWidget* content, QWidget* context, QString title,
                                            CustomAlertDialogOptions options) {
    SheetController* controller = options.controller;
    if (controller != nullptr) {
        controller->notifyListeners();
    }
    // Title row: the title, a flexible gap and a red close button.
    auto* titleRow = new QWidget;
    auto* row = new QHBoxLayout(titleRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto* titleLabel = new TextLabel(title, {{}, 20, 700, currentTheme().dialog.title.color});
    titleLabel->setMaxLines(1);
    row->addWidget(titleLabel, 1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("dialogCloseButton"));
    close->setIcon(appIcon(AppIcon::close, Palette::red()));
    close->setIconSize(QSize(24, 24));
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("关闭"));
    close->setCursor(Qt::PointingHandCursor);
    row->addWidget(close);

    QWidget* body = content;
    if (const auto size = dialogContentSize(options.constraintsRate, QSizeF(context->window()->size()))) {
        body = new SizedBox(content, *size, nullptr);
    }
    auto* dialog = new CommonAlertDialog(body, options.actions, titleRow);
    QPointer<SheetController> guard(controller);
    QObject::connect(close, &QToolButton::clicked, dialog, [dialog, guard, hasController = controller != nullptr,
                                                            onClose = options.onClose] {
        if (onClose) {
            onClose();
        }
        if (!hasController) {
            closeDialog(dialog);
        } else if (guard) {
            guard->notifyListeners();
        }
    });
    if (controller != nullptr) {
        controller->setContext(dialog);
    }
    const QVariant value = co_await ModalOverlay::open(context, dialog, options.barrierDismissible);
    co_return value;
}

QCoro::Task<QVariant> showCustomModal(QList<QWidget*> actions, QWidget* content, QWidget* context,
                                      SheetController* controller, std::function<void()> onClose) {
    CustomAlertDialogOptions options;
    options.actions = std::move(actions);
    options.controller = controller;
    options.onClose = std::move(onClose);
    options.constraintsRate = 0.8;
    options.barrierDismissible = true;
    const QVariant value = co_await showCustomAlertDialog(content, context, QStringLiteral("历史会话"), options);
    co_return value;
}

}  // namespace qd::framework
