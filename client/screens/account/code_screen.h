#pragma once

#include "client/screens/account/light_screen.h"
#include "framework/core/observable.h"

#include <QLineEdit>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QVariantAnimation;

namespace qd::framework {
class AuthStore;
}

namespace qd::client {

// Six code cells over one hidden line edit that takes the digits.
class PinInput : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLength = 6;

    explicit PinInput(QWidget* parent = nullptr);
    QLineEdit* editor() const { return editor_; }
    QString text() const { return editor_->text(); }
    // The size of the newest digit against its full size while it grows in.
    double newDigitScale() const { return newDigitScale_; }

signals:
    void textChanged(const QString& text);
    void completed(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLineEdit* editor_;
    QVariantAnimation* digitGrow_;
    double newDigitScale_ = 1.0;
};

// The second step of the SMS login: takes the code sent to the store's phone and signs in. It
// always asks the server; only an account already signed in during this process skips the request.
class CodeScreen : public LightScreen {
    Q_OBJECT

public:
    explicit CodeScreen(QWidget* parent = nullptr);

    PinInput* pinInput() const { return pin_; }
    QPushButton* signInButton() const { return signIn_; }

private:
    void submit();
    void showSnack(const QString& text);
    QCoro::Task<> verify(std::shared_ptr<framework::AuthStore> auth);

    std::shared_ptr<framework::AuthStore> auth_;
    PinInput* pin_;
    QLabel* phone_;
    QLabel* snack_;
    QPushButton* signIn_;
    framework::Subscription phoneWatch_;
};

}  // namespace qd::client
