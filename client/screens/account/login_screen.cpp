#include "client/screens/account/login_screen.h"

#include "client/network/merchant_table.h"
#include "client/screens/account/account_look.h"
#include "framework/config/config.h"
#include "framework/core/application.h"
#include "framework/core/locator.h"
#include "framework/core/text_checks.h"
#include "framework/core/uncaught_error.h"
#include "framework/stores/app_locale.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/ui/widgets/dialogs/alert_dialogs.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_label.h"
#include "framework/ui/widgets/inputs/text_editing_controller.h"
#include "framework/ui/widgets/inputs/text_fields.h"
#include "framework/ui/widgets/lists/busy_overlay.h"
#include "framework/ui/widgets/lists/title_action_row.h"
#include "l10n/app_localizations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace qd::client {

using framework::Config;
using framework::Locator;

namespace {

const l10n::AppLocalizations& texts() { return framework::appLocalizations(*Locator::instance().get<framework::LanguageStore>()); }

}  // namespace

bool LoginScreen::isMobileNumber(const QString& text) { return framework::isMobileNumber(text); }

LoginScreen::LoginScreen(Options options, QWidget* parent)
    : LightScreen(parent),
      options_(std::move(options)),
      auth_(Locator::instance().get<framework::AuthStore>()),
      loginType_(Config::enablePwdLogin || Config::isInternal ? 1 : 0),
      identity_(new framework::TextEditingController({}, this)),
      password_(new framework::TextEditingController({}, this)) {
    setObjectName(QStringLiteral("LoginScreen"));
    if (!options_.quit) {
        options_.quit = [] { QCoreApplication::exit(0); };
    }
    auto* backdrop = new WarmBackdrop(false, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(backdrop);
    card_ = centredCard(backdrop, 520);
    rebuild();
    // The form shows the store's tick, merchant and message as they change; the fields themselves
    // stay, so typing goes on undisturbed.
    storeWatch_ = framework::observe({&auth_->checked(), &auth_->merchant(), &auth_->errorStore().phone()}, this,
                                     [this] { showStore(); });
    busyWatch_ = framework::observe(auth_->authSuccess(), this, [this] {
        if (auth_->authSuccess().get() && !busy_) {
            busy_ = new framework::CustomProgressIndicatorWidget(this);
            busy_->setGeometry(rect());
            busy_->show();
        } else if (!auth_->authSuccess().get() && busy_) {
            delete busy_;
            busy_ = nullptr;
        }
    });
    QTimer::singleShot(0, this, &LoginScreen::opened);
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::opened() {
    auth_->setPhone(QString());
    auth_->setInviteCode(QString());
    auth_->setChecked(false);
    auth_->setMerchant(Config::merchant);
    framework::detachTask(showPrivacy(), QStringLiteral("service agreement"));
}

void LoginScreen::rebuild() {
    QWidget* focused = focusWidget();
    const bool hadFocus = focused && form_ && form_->isAncestorOf(focused);
    const bool accountField = Config::isInternal && loginType_ == 1;
    // The field being replaced, as last drawn, for the cross-fade into the other kind.
    QPixmap previousIdentity;
    if (identityField_ && shownAccountField_ && *shownAccountField_ != accountField) {
        previousIdentity = identityField_->grab();
    }
    shownAccountField_ = accountField;
    delete form_;
    form_ = new QWidget(this);
    form_->setObjectName(QStringLiteral("loginForm"));
    form_->setStyleSheet(QStringLiteral("#loginForm { background: transparent; }"));
    auto* column = new QVBoxLayout(form_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* icon = new framework::AppIconWidget(form_);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = headingLabel(QStringLiteral("欢迎回来"), 28, form_);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* line = bodyLabel(QStringLiteral("先完成登录，再继续你的守护体验。"), form_);
    line->setAlignment(Qt::AlignCenter);
    column->addWidget(line);

    if (Config::showNetwork) {
        column->addWidget(bodyLabel(QStringLiteral("网络环境"), form_));
        auto* network = new QComboBox(form_);
        network->setObjectName(QStringLiteral("networkChooser"));
        network->addItem(QStringLiteral("内网"), true);
        network->addItem(QStringLiteral("外网"), false);
        network->setCurrentIndex(Config::isInternal ? 0 : 1);
        connect(network, &QComboBox::activated, this, [this, network](int index) {
            Config::isInternal = network->itemData(index).toBool();
            framework::Application::emitEvent(QStringLiteral("refreshNetwork"));
            QTimer::singleShot(0, this, &LoginScreen::rebuild);
        });
        column->addWidget(network);
    }
    if (Config::showMerchants) {
        if (auth_->merchant().get().isEmpty()) {
            auth_->setMerchant(Config::merchant);
        }
        column->addWidget(bodyLabel(QStringLiteral("商户"), form_));
        auto* merchants = new QComboBox(form_);
        merchants_ = merchants;
        merchants->setObjectName(QStringLiteral("merchantChooser"));
        for (const framework::MerchantInfo& merchant : MerchantTable::merchants()) {
            merchants->addItem(merchant.name, merchant.code);
        }
        merchants->setCurrentIndex(merchants->findData(auth_->merchant().get()));
        connect(merchants, &QComboBox::activated, this, [this, merchants](int index) {
            const QString code = merchants->itemData(index).toString();
            auth_->setMerchant(code);
        });
        column->addWidget(merchants);
    }

    const QString errorText = auth_->errorStore().phone().get().value_or(QString());
    framework::TextFieldWidget::Options identity;
    identity.controller = identity_;
    identity.errorText = errorText;
    identity.onSubmitted = [this](const QString&) { setFocus(); };
    if (accountField) {
        identity.hint = QStringLiteral("请输入账号");
        identity.maxLength = 30;
        identity.onChanged = [this](const QString& text) { auth_->setPhone(text); };
    } else {
        identity.hint = texts().login_et_phone();
        identity.keyboardType = framework::KeyboardType::phone;
        identity.maxLength = 11;
        identity.inputFormatters = {digitsOnly};
        identity.onChanged = [this](const QString& text) {
            if (isMobileNumber(text)) {
                auth_->setPhone(text);
            }
        };
    }
    auto* identityField = new framework::TextFieldWidget(identity, form_);
    identityField_ = identityField;
    identityField->setObjectName(QStringLiteral("identityField"));
    column->addWidget(identityField);
    if (!previousIdentity.isNull()) {
        crossFadeIdentity(identityField, previousIdentity);
    }

    const bool passwordMode = Config::enablePwdLogin && loginType_ == 1;
    if (passwordMode) {
        framework::TextFieldWidget::Options pwd;
        pwd.controller = password_;
        pwd.hint = texts().login_et_pwd();
        pwd.obscureText = true;
        pwd.maxLength = 15;
        pwd.inputFormatters = {passwordCharacters};
        pwd.onSubmitted = [this](const QString&) { setFocus(); };
        auto* passwordField = new framework::TextFieldWidget(pwd, form_);
        passwordField->setObjectName(QStringLiteral("passwordField"));
        column->addWidget(passwordField);
    }

    auto* agreement = new QHBoxLayout;
    auto* tick = new QCheckBox(form_);
    tick_ = tick;
    tick->setObjectName(QStringLiteral("agreementTick"));
    tick->setChecked(auth_->checked().get());
    connect(tick, &QCheckBox::toggled, this,
            [this](bool on) { auth_->setChecked(on); });
    auto* read = linkButton(QStringLiteral("已阅读并同意"), form_);
    read->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                            .arg(account_palette::body.name()));
    connect(read, &QPushButton::clicked, this, [this] {
        auth_->setChecked(!auth_->checked().get());
    });
    auto* userAgreement = linkButton(QStringLiteral("《用户协议》"), form_);
    connect(userAgreement, &QPushButton::clicked, this, [] { routerGo(QStringLiteral("/login/protocol/1")); });
    auto* privacy = linkButton(QStringLiteral("《隐私政策》"), form_);
    connect(privacy, &QPushButton::clicked, this, [] { routerGo(QStringLiteral("/login/protocol/2")); });
    agreement->addWidget(tick);
    agreement->addWidget(read);
    agreement->addWidget(userAgreement);
    agreement->addWidget(privacy);
    agreement->addStretch();
    column->addLayout(agreement);

    signIn_ = primaryButton(passwordMode ? texts().signIn() : texts().request_verify_code(), form_);
    signIn_->setObjectName(QStringLiteral("signInButton"));
    connect(signIn_, &QPushButton::clicked, this, &LoginScreen::submit);
    column->addWidget(signIn_);

    const auto registerButton = [this] {
        auto* button = linkButton(QStringLiteral("没账号？去注册"), form_);
        button->setObjectName(QStringLiteral("registerButton"));
        connect(button, &QPushButton::clicked, this, [] { routerPush(QStringLiteral("/login/register")); });
        return button;
    };
    if (Config::enablePwdLogin) {
        auto* bottom = new QHBoxLayout;
        if (loginType_ != 1) {
            bottom->addStretch();
        }
        if (!Config::isInternal) {
            auto* toggle = linkButton(loginType_ == 1 ? QStringLiteral("手机验证码登录") : QStringLiteral("账号密码登录"),
                                      form_);
            toggle->setObjectName(QStringLiteral("modeToggle"));
            connect(toggle, &QPushButton::clicked, this, [this] {
                loginType_ = loginType_ == 1 ? 0 : 1;
                QTimer::singleShot(0, this, &LoginScreen::rebuild);
            });
            bottom->addWidget(toggle);
        }
        if (Config::needRegister && loginType_ == 1) {
            bottom->addStretch();
            bottom->addWidget(registerButton());
        }
        if (loginType_ != 1) {
            bottom->addStretch();
        }
        column->addLayout(bottom);
    } else if (Config::needRegister) {
        column->addWidget(registerButton(), 0, Qt::AlignHCenter);
    }
    card_->addWidget(form_);
    if (hadFocus) {
        identityField->editor()->setFocus();
    }
}

void LoginScreen::crossFadeIdentity(QWidget* field, const QPixmap& previous) {
    // The new field fades in while a picture of the old one, laid over it, fades out; 220 ms.
    auto* fadeIn = new QGraphicsOpacityEffect(field);
    fadeIn->setOpacity(0);
    field->setGraphicsEffect(fadeIn);
    auto* picture = new QLabel(field->parentWidget());
    picture->setObjectName(QStringLiteral("previousIdentityField"));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setScaledContents(true);
    picture->setPixmap(previous);
    auto* fadeOut = new QGraphicsOpacityEffect(picture);
    picture->setGraphicsEffect(fadeOut);
    picture->setGeometry(field->geometry());
    picture->raise();
    picture->show();

    auto* crossFade = new QVariantAnimation(field);
    crossFade->setObjectName(QStringLiteral("identityCrossFade"));
    crossFade->setDuration(220);
    crossFade->setStartValue(0.0);
    crossFade->setEndValue(1.0);
    connect(crossFade, &QVariantAnimation::valueChanged, picture,
            [field, picture, fadeIn, fadeOut](const QVariant& value) {
                // The form is laid out after it was built, so the picture follows the field.
                picture->setGeometry(field->geometry());
                fadeIn->setOpacity(value.toDouble());
                fadeOut->setOpacity(1.0 - value.toDouble());
            });
    connect(crossFade, &QVariantAnimation::finished, field, [field, picture] {
        delete picture;
        field->setGraphicsEffect(nullptr);
    });
    crossFade->start(QAbstractAnimation::DeleteWhenStopped);
}

void LoginScreen::showStore() {
    if (tick_) {
        const QSignalBlocker block(tick_);
        tick_->setChecked(auth_->checked().get());
    }
    if (merchants_) {
        const QSignalBlocker block(merchants_);
        merchants_->setCurrentIndex(merchants_->findData(auth_->merchant().get()));
    }
    if (identityField_) {
        identityField_->setErrorText(auth_->errorStore().phone().get().value_or(QString()));
    }
}

void LoginScreen::submit() {
    const bool passwordMode = Config::enablePwdLogin && loginType_ == 1;
    if (auth_->phone().get().isEmpty()) {
        toast(Config::isInternal && loginType_ == 1 ? QStringLiteral("请输入账号") : QStringLiteral("请输入手机号"));
        return;
    }
    const QString password = password_->text();
    if (passwordMode && (password.size() < 6 || password.size() > 15)) {
        toast(QStringLiteral("请填写正确的密码"));
        return;
    }
    if (!auth_->checked().get()) {
        toast(QStringLiteral("请阅读并同意用户协议和隐私协议"));
        return;
    }
    const QString identity = identity_->text();
    if (passwordMode) {
        if (!Config::isInternal || isMobileNumber(identity)) {
            framework::detachTask(auth_->loginByPwd(identity, password), QStringLiteral("password login"));
        } else {
            framework::detachTask(auth_->loginByAccount(identity, password), QStringLiteral("account login"));
        }
        return;
    }
    framework::detachTask(requestCode(auth_), QStringLiteral("SMS code request"));
}

QCoro::Task<> LoginScreen::requestCode(std::shared_ptr<framework::AuthStore> auth) {
    const QString message =
        co_await auth->sendSms(auth->phone().get(), auth->inviteCode().get(), Config::needRegister);
    toast(message);
    routerGo(QStringLiteral("/login/code/") + auth->phone().get());
}

QCoro::Task<> LoginScreen::showPrivacy() {
    QPointer<LoginScreen> self(this);
    auto* dialog = new QFrame;
    dialog->setObjectName(QStringLiteral("privacyDialog"));
    dialog->setStyleSheet(QStringLiteral("#privacyDialog { background: white; border-radius: 24px; }"));
    dialog->setFixedWidth(460);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(
        new framework::IconLabel(framework::appIcon(framework::AppIcon::shield, account_palette::accent), 28,
                                 headingLabel(QStringLiteral("服务协议"), 22, dialog), dialog));
    column->addWidget(bodyLabel(QStringLiteral("请先阅读服务协议和隐私政策，确认后继续使用。"), dialog));
    auto* panel = new QLabel(dialog);
    panel->setObjectName(QStringLiteral("privacyText"));
    panel->setWordWrap(true);
    panel->setTextFormat(Qt::RichText);
    panel->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px; padding: 12px; color: %2;")
                             .arg(account_palette::panel.name(), account_palette::body.name()));
    panel->setText(QStringLiteral("请你务必认真阅读、充分理解“服务协议”和“隐私政策”各条款，包括为了向你提供数据、分享等服务所要获取的"
                                  "权限信息。你可以阅读<a href=\"1\">《用户协议》</a> 和 <a href=\"2\">《隐私政策》</a> "
                                  "了解详细信息。"));
    connect(panel, &QLabel::linkActivated, dialog,
            [](const QString& type) { routerPush(QStringLiteral("/login/protocol/") + type); });
    column->addWidget(panel);
    auto* buttons = new QHBoxLayout;
    auto* refuse = refuseButton(QStringLiteral("暂不同意"), dialog);
    refuse->setObjectName(QStringLiteral("privacyRefuse"));
    auto* accept = primaryButton(QStringLiteral("同意并接受"), dialog);
    accept->setObjectName(QStringLiteral("privacyAccept"));
    buttons->addWidget(refuse);
    buttons->addWidget(accept);
    column->addLayout(buttons);
    connect(refuse, &QPushButton::clicked, dialog, [dialog] { framework::closeDialog(dialog, false); });
    connect(accept, &QPushButton::clicked, dialog, [dialog] { framework::closeDialog(dialog, true); });

    const QVariant answer = co_await framework::ModalOverlay::open(this, dialog, false);
    if (!self) {
        co_return;
    }
    auth_->setChecked(false);
    if (answer.isValid() && !answer.toBool()) {
        options_.quit();
    }
}

}  // namespace qd::client
