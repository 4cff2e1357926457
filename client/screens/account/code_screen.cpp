#include "client/screens/account/code_screen.h"

#include "client/screens/account/account_look.h"
#include "client/screens/account/account_navigation.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/stores/app_locale.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_label.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace qd::client {

using framework::Locator;

PinInput::PinInput(QWidget* parent)
    : QWidget(parent), editor_(new QLineEdit(this)), digitGrow_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("pinInput"));
    editor_->setObjectName(QStringLiteral("pinEditor"));
    editor_->setMaxLength(kLength);
    editor_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), editor_));
    // What a desktop input method can be told: digits, a one-off secret, nothing to learn or suggest.
    editor_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The editor only takes keys; the cells show the digits.
    editor_->setGeometry(0, 0, 1, 1);
    editor_->setStyleSheet(QStringLiteral("background: transparent; color: transparent; border: none;"));
    setFocusProxy(editor_);
    setFixedSize(kLength * 56 + (kLength - 1) * 8, 56);
    digitGrow_->setObjectName(QStringLiteral("digitGrow"));
    digitGrow_->setDuration(180);
    digitGrow_->setEasingCurve(QEasingCurve::InQuad);
    digitGrow_->setStartValue(0.0);
    digitGrow_->setEndValue(1.0);
    connect(digitGrow_, &QVariantAnimation::valueChanged, this, [this](const QVariant& scale) {
        newDigitScale_ = scale.toDouble();
        update();
    });
    connect(editor_, &QLineEdit::textChanged, this, [this, shown = 0](const QString& text) mutable {
        // Only a digit added at the end grows in; deleting or pasting over shows the text at once.
        digitGrow_->stop();
        newDigitScale_ = 1.0;
        if (text.size() == shown + 1) {
            digitGrow_->start();
        }
        shown = static_cast<int>(text.size());
        update();
        emit textChanged(text);
        if (text.size() == kLength) {
            emit completed(text);
        }
    });
}

void PinInput::mousePressEvent(QMouseEvent*) { editor_->setFocus(); }

void PinInput::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor main = framework::AppColors::mainColor();
    const QString digits = editor_->text();
    const bool focused = editor_->hasFocus();
    QFont font = painter.font();
    font.setPixelSize(22);
    painter.setFont(font);
    for (int i = 0; i < kLength; ++i) {
        const QRectF cell(i * 64 + 0.5, 0.5, 55, 55);
        const bool current = focused && i == digits.size();
        painter.setPen(QPen(main, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(cell, current ? 8 : 19, current ? 8 : 19);
        if (i < digits.size()) {
            painter.setPen(palette().color(QPalette::Text));
            const bool growing = i == digits.size() - 1 && newDigitScale_ < 1.0;
            if (growing) {
                painter.save();
                painter.translate(cell.center());
                painter.scale(newDigitScale_, newDigitScale_);
                painter.translate(-cell.center());
            }
            painter.drawText(cell, Qt::AlignCenter, digits.mid(i, 1));
            if (growing) {
                painter.restore();
            }
        } else if (current) {
            painter.fillRect(QRectF(cell.center().x() - 11, cell.bottom() - 10, 22, 1), main);
        }
    }
}

CodeScreen::CodeScreen(QWidget* parent) : LightScreen(parent), auth_(Locator::instance().get<framework::AuthStore>()) {
    setObjectName(QStringLiteral("CodeScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(backToLoginButton(QStringLiteral("返回"), this));
    bar->addStretch();
    layout->addLayout(bar);
    auto* backdrop = new WarmBackdrop(true, this);
    layout->addWidget(backdrop, 1);
    QVBoxLayout* card = centredCard(backdrop, 400);
    // The six cells and their gaps take 376 of the card's 400.
    card->setContentsMargins(12, 28, 12, 28);
    card->addWidget(headingLabel(QStringLiteral("验证码登录"), 24, this));
    card->addWidget(bodyLabel(QStringLiteral("输入收到的验证码，继续完成登录。"), this));
    phone_ = headingLabel(auth_->phone().get(), 22, this);
    phone_->setObjectName(QStringLiteral("phoneLabel"));
    card->addWidget(new framework::IconLabel(
        framework::appIcon(framework::AppIcon::phone, account_palette::accent), 24, phone_, this));
    pin_ = new PinInput(this);
    card->addWidget(pin_, 0, Qt::AlignHCenter);
    signIn_ = primaryButton(framework::appLocalizations(*Locator::instance().get<framework::LanguageStore>()).signIn(),
                            this);
    signIn_->setObjectName(QStringLiteral("signInButton"));
    card->addWidget(signIn_);
    snack_ = new QLabel(this);
    snack_->setObjectName(QStringLiteral("snackBar"));
    snack_->setAlignment(Qt::AlignCenter);
    snack_->setStyleSheet(QStringLiteral("background: #323232; color: white; padding: 14px;"));
    snack_->hide();
    layout->addWidget(snack_);

    connect(pin_, &PinInput::textChanged, this, [this](const QString& text) { auth_->setCode(text); });
    connect(pin_, &PinInput::completed, this, [this](const QString& text) { auth_->setCode(text); });
    connect(signIn_, &QPushButton::clicked, this, &CodeScreen::submit);
    connect(pin_->editor(), &QLineEdit::returnPressed, this, &CodeScreen::submit);
    phoneWatch_ = framework::observe(auth_->phone(), this, [this] { phone_->setText(auth_->phone().get()); });
    QTimer::singleShot(0, pin_, [this] { pin_->editor()->setFocus(); });
}

void CodeScreen::showSnack(const QString& text) {
    snack_->setText(text);
    snack_->show();
    QTimer::singleShot(4000, snack_, [snack = snack_] { snack->hide(); });
}

void CodeScreen::submit() {
    pin_->editor()->clearFocus();
    if (auth_->phone().get().isEmpty() || auth_->code().get().isEmpty()) {
        showSnack(QStringLiteral("验证码不能为空"));
        return;
    }
    framework::detachTask(verify(auth_), QStringLiteral("code login"));
}

QCoro::Task<> CodeScreen::verify(std::shared_ptr<framework::AuthStore> auth) {
    // Always the server's word: a logged-in flag (stored by an earlier run, or left by another
    // account) proves nothing about this phone and code.
    co_await auth->verifySms();
    Locator::instance().get<framework::AppStore>()->setTabIndex(0);
    navigateAfterLogin(auth, AfterLogin::entryRoute);
}

}  // namespace qd::client
