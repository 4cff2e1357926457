#include "client/screens/account/register_screens.h"

#include "client/screens/account/account_look.h"
#include "client/screens/account/account_navigation.h"
#include "framework/config/body_limits.h"
#include "framework/config/config.h"
#include "framework/core/clock.h"
#include "framework/core/locator.h"
#include "framework/core/logging.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/network/dio_exception.h"
#include "framework/data/network/http_transfer.h"
#include "framework/stores/auth_store.h"
#include "framework/ui/form/form_state.h"
#include "framework/ui/form/text_input_formatter.h"
#include "framework/ui/widgets/inputs/form_fields.h"
#include "framework/ui/widgets/inputs/text_editing_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <memory>
#include <optional>

namespace qd::client {

using framework::Config;
using framework::FormTextFieldParams;
using framework::Locator;

namespace {

constexpr std::chrono::milliseconds kAgreementTimeout{30'000};

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

}  // namespace

RegisterAccount::RegisterAccount(QWidget* parent)
    : LightScreen(parent),
      auth_(Locator::instance().get<framework::AuthStore>()),
      form_(new framework::FormState(this)),
      phone_(new framework::TextEditingController({}, this)),
      password_(new framework::TextEditingController({}, this)),
      confirm_(new framework::TextEditingController({}, this)),
      name_(new framework::TextEditingController({}, this)),
      age_(new framework::TextEditingController({}, this)),
      workUnit_(new framework::TextEditingController({}, this)),
      showsProfileFields_(!Config::inReview) {
    setObjectName(QStringLiteral("RegisterAccount"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(backToLoginBar(QStringLiteral("注册"), 22, this));
    auto* surface = new QWidget(this);
    layout->addWidget(surface, 1);
    QVBoxLayout* card = centredCard(surface, 500, 8);
    card->setSpacing(10);

    const auto add = [this, card](FormTextFieldParams params) {
        params.require = true;
        auto* field = new framework::FormTextField(form_, std::move(params), this);
        field->setObjectName(QStringLiteral("field_") + field->field()->name());
        card->addWidget(field);
        return field;
    };
    FormTextFieldParams phone;
    phone.name = QStringLiteral("phoneNumber");
    phone.label = QStringLiteral("登录手机号");
    phone.hint = QStringLiteral("请输入登录手机号");
    phone.maxLength = 11;
    phone.maxNum = 0;
    phone.controller = phone_;
    phone.keyboardType = framework::KeyboardType::phone;
    phone.inputFormatters = {framework::lengthLimitingFormatter(11), digitsOnly};
    add(phone);
    FormTextFieldParams password;
    password.name = QStringLiteral("password");
    password.label = QStringLiteral("登录密码（最少 6 位）");
    password.hint = QStringLiteral("请输入登录密码");
    password.minLength = 6;
    password.maxLength = 15;
    password.obscureText = true;
    password.controller = password_;
    password.keyboardType = framework::KeyboardType::visiblePassword;
    password.inputFormatters = {framework::lengthLimitingFormatter(15), passwordCharacters};
    add(password);
    FormTextFieldParams confirm = password;
    confirm.name = QStringLiteral("passwordConfirm");
    confirm.label = QStringLiteral("确认密码");
    confirm.hint = QStringLiteral("请输入确认密码");
    confirm.controller = confirm_;
    add(confirm);
    FormTextFieldParams name;
    name.name = QStringLiteral("name");
    name.label = QStringLiteral("姓名");
    name.hint = QStringLiteral("请输入姓名");
    name.minLength = 2;
    name.maxLength = 20;
    name.controller = name_;
    add(name);
    if (showsProfileFields_) {
        FormTextFieldParams age;
        age.name = QStringLiteral("age");
        age.label = QStringLiteral("年龄");
        age.hint = QStringLiteral("请输入年龄");
        age.minLength = 1;
        age.maxLength = 3;
        age.maxNum = 100;
        age.controller = age_;
        age.keyboardType = framework::KeyboardType::number;
        age.inputFormatters = {framework::lengthLimitingFormatter(3), digitsOnly};
        add(age);
        auto* gender = new framework::FormGenderRadioGroup(form_, QStringLiteral("1"), false, this);
        gender->setObjectName(QStringLiteral("field_gender"));
        card->addWidget(gender);
        FormTextFieldParams workUnit;
        workUnit.name = QStringLiteral("workUnit");
        workUnit.label = QStringLiteral("工作单位");
        workUnit.hint = QStringLiteral("请输入工作单位");
        workUnit.minLength = 2;
        workUnit.maxLength = 30;
        workUnit.controller = workUnit_;
        add(workUnit);
    }
    register_ = primaryButton(QStringLiteral("立即注册"), this);
    register_->setObjectName(QStringLiteral("registerButton"));
    card->addWidget(register_);
    connect(register_, &QPushButton::clicked, this, &RegisterAccount::submit);
}

void RegisterAccount::submit() {
    if (!form_->saveAndValidate()) {
        return;
    }
    if (password_->text() != confirm_->text()) {
        toast(QStringLiteral("两次密码输入不一致"));
        return;
    }
    std::optional<int> age;
    std::optional<int> gender;
    std::optional<QString> workUnit;
    if (showsProfileFields_) {
        age = age_->text().toInt();
        gender = form_->value().value(QStringLiteral("gender")).toInt();
        workUnit = workUnit_->text();
    }
    setFocus();
    framework::detachTask(
        registerAccount(auth_, phone_->text(), password_->text(), name_->text(), age, gender, workUnit),
        QStringLiteral("registration"));
}

QCoro::Task<> RegisterAccount::registerAccount(std::shared_ptr<framework::AuthStore> auth, QString phone,
                                               QString password, QString name, std::optional<int> age,
                                               std::optional<int> gender, std::optional<QString> workUnit) {
    // Always the server's word: a logged-in flag left from earlier is not an account for this phone.
    co_await auth->registerByPwd(phone, password, name, age, gender, workUnit);
    navigateAfterLogin(auth, AfterLogin::homePage);
}

QString ProtocolScreen::titleFor(int type) { return type == 1 ? QStringLiteral("用户协议") : QStringLiteral("隐私协议"); }

ProtocolScreen::ProtocolScreen(int type, QWidget* parent)
    : LightScreen(parent), type_(type), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("ProtocolScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(backToLoginBar(titleFor(type), 20, this));
    // Links are not followed inside and nothing remote is loaded: the page is shown as text.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    layout->addWidget(browser_, 1);
    const QString address = type == 1 ? Config::userAgreementUrl : Config::privacyPolicyUrl;
    QTimer::singleShot(0, this, [this, address] { framework::detachTask(load(address), QStringLiteral("agreement")); });
}

QCoro::Task<> ProtocolScreen::load(QString address) {
    QPointer<ProtocolScreen> self(this);
    // A manager of its own: the REST client's would add the session token. It lives as long as the
    // load, which may end inside one of its replies' signals, so it goes from the event loop.
    const std::unique_ptr<QNetworkAccessManager, DeleteLater> network(new QNetworkAccessManager);
    framework::RequestOptions request;
    request.method = "GET";
    request.path = address;
    request.uri = QUrl(address);
    QByteArray body;
    std::optional<QString> failure;
    try {
        const std::unique_ptr<framework::HttpReplyStream> reply =
            co_await framework::HttpTransfer::open(network.get(), &framework::Clock::system(), request,
                                                   {kAgreementTimeout, std::nullopt, kAgreementTimeout});
        if (reply->isSuccess()) {
            // Read as it arrives: a page past the limit ends the transfer instead of filling memory.
            body = co_await reply->readAll(framework::BodyLimits::current().agreementPage);
        } else {
            failure = QStringLiteral("status %1").arg(reply->statusCode());
        }
    } catch (const framework::DioException& error) {
        failure = error.message();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        qCWarning(lcFramework).noquote() << "Agreement page failed:" << *failure;
        toast(QStringLiteral("加载协议失败，请返回重试!"));
        co_return;
    }
    const QString html = QString::fromUtf8(body);
    if (html.isEmpty()) {
        qCWarning(lcFramework) << "加载协议发生错误 " << "empty page";
        toast(QStringLiteral("加载协议失败，请返回重试!"));
        co_return;
    }
    browser_->setHtml(html);
}

}  // namespace qd::client
