#pragma once

#include "client/screens/account/light_screen.h"
#include <QWidget>

#include <memory>

class QPushButton;
class QTextBrowser;

namespace qd::framework {
class AuthStore;
class FormState;
class TextEditingController;
}  // namespace qd::framework

namespace qd::client {

// Creates an account with a phone number and a password and enters the application with it. While
// the running version is under review, age, gender and work unit are neither asked nor sent.
class RegisterAccount : public LightScreen {
    Q_OBJECT

public:
    explicit RegisterAccount(QWidget* parent = nullptr);

    framework::FormState* form() const { return form_; }
    QPushButton* registerButton() const { return register_; }

private:
    void submit();
    QCoro::Task<> registerAccount(std::shared_ptr<framework::AuthStore> auth, QString phone, QString password,
                                  QString name, std::optional<int> age, std::optional<int> gender,
                                  std::optional<QString> workUnit);

    std::shared_ptr<framework::AuthStore> auth_;
    framework::FormState* form_;
    framework::TextEditingController* phone_;
    framework::TextEditingController* password_;
    framework::TextEditingController* confirm_;
    framework::TextEditingController* name_;
    framework::TextEditingController* age_;
    framework::TextEditingController* workUnit_;
    bool showsProfileFields_;
    QPushButton* register_;
};

// One agreement page (1: the user agreement, else the privacy policy), fetched without the
// session's credentials and shown as plain rich text: no scripts, no remote content.
class ProtocolScreen : public LightScreen {
    Q_OBJECT

public:
    explicit ProtocolScreen(int type, QWidget* parent = nullptr);

    QTextBrowser* browser() const { return browser_; }
    static QString titleFor(int type);

private:
    QCoro::Task<> load(QString address);

    int type_;
    QTextBrowser* browser_;
};

}  // namespace qd::client
