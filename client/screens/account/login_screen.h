#pragma once

#include "client/screens/account/light_screen.h"
#include "framework/core/observable.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QPixmap;
class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace qd::framework {
class AuthStore;
class TextEditingController;
class TextField;
}  // namespace qd::framework

namespace qd::client {

// The login of route "/login": SMS code (the code goes on the code screen) or password, against a
// mobile number or, on the internal network, a hospital account; network and merchant choosers,
// the agreement tick and links, the registration entry. Opening it asks for the service agreement.
class LoginScreen : public LightScreen {
    Q_OBJECT

public:
    struct Options {
        // Ends the application when the agreement is refused.
        std::function<void()> quit;
    };

    explicit LoginScreen(Options options = {}, QWidget* parent = nullptr);
    ~LoginScreen() override;

    int loginType() const { return loginType_; }
    QPushButton* signInButton() const { return signIn_; }

    // The regular expression a complete mobile number matches.
    static bool isMobileNumber(const QString& text);

private:
    void opened();
    void rebuild();
    void showStore();
    void crossFadeIdentity(QWidget* field, const QPixmap& previous);
    QCoro::Task<> showPrivacy();
    void submit();
    QCoro::Task<> requestCode(std::shared_ptr<framework::AuthStore> auth);

    Options options_;
    std::shared_ptr<framework::AuthStore> auth_;
    int loginType_;
    framework::TextEditingController* identity_;
    framework::TextEditingController* password_;
    QWidget* busy_ = nullptr;
    QVBoxLayout* card_ = nullptr;
    QWidget* form_ = nullptr;
    QPushButton* signIn_ = nullptr;
    QPointer<QCheckBox> tick_;
    QPointer<QComboBox> merchants_;
    QPointer<framework::TextField> identityField_;
    // Which kind of identity field the form shows (account or mobile number), once built.
    std::optional<bool> shownAccountField_;
    framework::Subscription storeWatch_;
    framework::Subscription busyWatch_;
};

}  // namespace qd::client
