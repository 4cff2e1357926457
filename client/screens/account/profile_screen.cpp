#include "client/screens/account/profile_screen.h"

#include "client/screens/account/account_look.h"
#include "framework/ui/widgets/backdrops/background_glow.h"
#include "framework/config/config.h"
#include "framework/core/application.h"
#include "framework/core/json.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/data/api/app_api.h"
#include "framework/data/api/auth_api.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/ui/form/form_state.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/dialogs/alert_dialogs.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/images/common_image_view.h"
#include "framework/ui/widgets/inputs/form_fields.h"
#include "framework/ui/widgets/inputs/text_editing_controller.h"
#include "framework/ui/widgets/inputs/text_fields.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace qd::client {

using framework::Config;
using framework::Locator;
using framework::UserInfo;

namespace {

template <class T>
std::shared_ptr<T> located() {
    return Locator::instance().get<T>();
}

QString orNone(const std::optional<QString>& value) {
    return value && !value->isEmpty() ? *value : QStringLiteral("无");
}

QPushButton* actionButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// An action button with its icon (in the main colour) before the text.
QPushButton* actionButton(framework::AppIcon icon, const QString& text, const QString& name,
                          QWidget* parent) {
    auto* button = actionButton(text, name, parent);
    button->setIcon(framework::appIcon(icon, framework::AppColors::mainColor()));
    button->setIconSize(QSize(18, 18));
    return button;
}

// A flat button showing only an icon; `tip` says what it does.
QPushButton* iconButton(framework::AppIcon icon, const QColor& color, const QString& tip, const QString& name,
                        QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setIcon(framework::appIcon(icon, color));
    button->setIconSize(QSize(20, 20));
    // The icon alone, on whatever it sits on in either theme.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; padding: 4px; }"));
    return button;
}

QWidget* panel(const QString& title, const QString& subtitle, QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("profilePanel"));
    box->setStyleSheet(QStringLiteral("#profilePanel { background: rgba(255,255,255,180); border: 1.5px solid "
                                      "rgba(255,255,255,180); border-radius: 24px; }"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(20, 20, 20, 20);
    if (!title.isEmpty()) {
        column->addWidget(headingLabel(title, 18, box));
        column->addWidget(bodyLabel(subtitle, box));
    }
    return box;
}

QHBoxLayout* detailRow(const QString& label, const QString& value, QWidget* parent, QWidget* action = nullptr) {
    auto* row = new QHBoxLayout;
    auto* name = bodyLabel(label, parent);
    name->setFixedWidth(84);
    row->addWidget(name);
    auto* text = new QLabel(value, parent);
    text->setObjectName(QStringLiteral("value_") + label);
    // The backdrop is light in both themes.
    text->setStyleSheet(QStringLiteral("color: %1;").arg(account_palette::heading.name()));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(text, 1);
    if (action) {
        row->addWidget(action);
    }
    return row;
}

// Closes the dialog holding `inside` once `task` completes; a failure leaves it open (the REST
// layer has reported it).
QCoro::Task<> closeAfter(QPointer<QWidget> inside, QCoro::Task<> task) {
    co_await std::move(task);
    if (inside) {
        framework::closeDialog(inside, true);
    }
}

QCoro::Task<> saveNickName(std::shared_ptr<framework::AuthStore> auth, QString name) {
    co_await auth->updateNickName(name);
    toast(QStringLiteral("修改成功"));
}

}  // namespace

ProfileScreen::ProfileScreen(QWidget* parent) : QWidget(parent), auth_(located<framework::AuthStore>()) {
    setObjectName(QStringLiteral("ProfileScreen"));
    auto* glow = new framework::BackgroundGlow(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(glow);
    auto* column = new QVBoxLayout(glow);
    auto* bar = new QHBoxLayout;
    bar->addWidget(headingLabel(QStringLiteral("我的"), 22, glow));
    bar->addStretch();
    auto* logs = actionButton(framework::AppIcon::code, QStringLiteral("系统日志"),
                              QStringLiteral("logsButton"), glow);
    connect(logs, &QPushButton::clicked, this, [this] { framework::detachTask(showLogs(), QStringLiteral("logs")); });
    bar->addWidget(logs);
    auto* upgrade = actionButton(framework::AppIcon::refresh, QStringLiteral("检查更新"),
                                 QStringLiteral("upgradeButton"), glow);
    connect(upgrade, &QPushButton::clicked, this,
            [this] { framework::detachTask(checkUpgrade(), QStringLiteral("update check")); });
    bar->addWidget(upgrade);
    if (Config::appCode == Config::kResearchDesktopAppCode) {
        auto* editions = actionButton(framework::AppIcon::sync, QStringLiteral("切换应用"),
                                      QStringLiteral("appSelectionButton"), glow);
        editions->setMinimumWidth(120);
        connect(editions, &QPushButton::clicked, this, [] { routerGo(QStringLiteral("/appSelection")); });
        bar->addWidget(editions);
    }
    column->addLayout(bar);
    auto* scroll = new QScrollArea(glow);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    column->addWidget(scroll, 1);
    body_ = new QWidget;
    body_->setMaximumWidth(980);
    auto* centre = new QWidget;
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->addStretch();
    centreRow->addWidget(body_, 1);
    centreRow->addStretch();
    scroll->setWidget(centre);
    rebuild();
    QTimer::singleShot(0, this, &ProfileScreen::firstFrame);
}

void ProfileScreen::firstFrame() {
    user_ = auth_->userInfo().get();
    accounts_ = auth_->getUserList();
    rebuild();
}

void ProfileScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool compact = width() < kCompactWidth;
    if (compact != compact_) {
        compact_ = compact;
        rebuild();
    }
}

void ProfileScreen::rebuild() {
    qDeleteAll(body_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    delete body_->layout();
    if (compact_) {
        auto* column = new QVBoxLayout(body_);
        column->setContentsMargins(16, 20, 16, 20);
        column->setSpacing(16);
        column->addWidget(summaryPanel(true));
        column->addWidget(accountPanel());
        column->addWidget(securityPanel());
        column->addStretch();
        bodyLayout_ = column;
    } else {
        auto* row = new QHBoxLayout(body_);
        row->setContentsMargins(48, 48, 48, 48);
        row->setSpacing(20);
        auto* summary = summaryPanel(false);
        summary->setFixedWidth(290);
        row->addWidget(summary, 0, Qt::AlignTop);
        auto* right = new QVBoxLayout;
        right->setSpacing(20);
        right->addWidget(accountPanel());
        right->addWidget(securityPanel());
        right->addStretch();
        row->addLayout(right, 1);
        bodyLayout_ = row;
    }
}

QWidget* ProfileScreen::summaryPanel(bool compact) {
    QWidget* box = panel({}, {}, body_);
    box->setObjectName(QStringLiteral("summaryPanel"));
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    // 84 × 84: the product logo with 10 pixels of inset on the internal network, else the avatar.
    framework::ImageViewProps picture;
    QWidget* avatar = nullptr;
    if (Config::isInternal) {
        picture.assetPath = QStringLiteral("assets/icons/appicon.svg");
        picture.imgWidth = 64;
        picture.imgHeight = 64;
        picture.fit = framework::BoxFit::contain;
        avatar = new QWidget(box);
        avatar->setObjectName(QStringLiteral("productLogo"));
        avatar->setFixedSize(84, 84);
        auto* inset = new QVBoxLayout(avatar);
        inset->setContentsMargins(10, 10, 10, 10);
        inset->addWidget(new framework::CommonImageView(picture, avatar));
    } else {
        picture.img = auth_->avatar();
        picture.imgWidth = 84;
        picture.imgHeight = 84;
        picture.radius = 28;
        avatar = new framework::CommonImageView(picture, box);
    }
    auto* names = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    auto* nick = new QLabel(auth_->nickName(), box);
    nick->setObjectName(QStringLiteral("nickName"));
    nick->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold; font-size: 18px;").arg(framework::AppColors::mainColor().name()));
    nameRow->addWidget(nick);
    auto* edit = iconButton(framework::AppIcon::edit, framework::AppColors::mainColor(),
                            QStringLiteral("修改昵称"), QStringLiteral("editNickName"), box);
    connect(edit, &QPushButton::clicked, this,
            [this] { framework::detachTask(modifyUserName(), QStringLiteral("nickname")); });
    nameRow->addWidget(edit);
    nameRow->addStretch();
    names->addLayout(nameRow);
    names->addWidget(bodyLabel(auth_->userTypeStr(), box));
    if (compact) {
        auto* row = new QHBoxLayout;
        row->addWidget(avatar);
        row->addLayout(names, 1);
        column->addLayout(row);
    } else {
        column->addWidget(avatar, 0, Qt::AlignHCenter);
        column->addLayout(names);
    }
    auto* divider = new QFrame(box);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addLayout(detailRow(QStringLiteral("账号"), QString::number(auth_->userId().get()), box));
    column->addLayout(detailRow(QStringLiteral("电话号码"), orNone(user_ ? user_->phoneNumber : std::nullopt), box));
    return box;
}

QWidget* ProfileScreen::accountPanel() {
    QWidget* box = panel(QStringLiteral("账户信息"), QStringLiteral("用于识别当前登录账户。"), body_);
    box->setObjectName(QStringLiteral("accountPanel"));
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    column->addLayout(detailRow(QStringLiteral("账户身份"), auth_->userTypeStr(), box));
    column->addLayout(detailRow(QStringLiteral("账号"), QString::number(auth_->userId().get()), box));
    const QString code = user_ && user_->code ? *user_->code : QString();
    auto* copy = iconButton(framework::AppIcon::copy, framework::AppColors::mainColor(),
                            QStringLiteral("复制邀请码"), QStringLiteral("copyInviteCode"), box);
    copy->setEnabled(!code.isEmpty());
    connect(copy, &QPushButton::clicked, this, [code] {
        QGuiApplication::clipboard()->setText(code);
        toast(QStringLiteral("已复制到剪切板"));
    });
    column->addLayout(detailRow(QStringLiteral("邀请码"), code.isEmpty() ? QStringLiteral("无") : code, box, copy));
    column->addLayout(detailRow(QStringLiteral("电话号码"), orNone(user_ ? user_->phoneNumber : std::nullopt), box));
    column->addLayout(detailRow(QStringLiteral("注册时间"),
                                user_ && user_->createTime ? user_->createTimeStr() : QStringLiteral("--"), box));
    column->addLayout(detailRow(QStringLiteral("所属商户"), orNone(user_ ? user_->merchant : std::nullopt), box));
    if (Config::merchant == QStringLiteral("tarnell")) {
        column->addLayout(detailRow(QStringLiteral("版本号"), QStringLiteral("QLDK-MED-V1.0"), box));
    }
    return box;
}

QWidget* ProfileScreen::securityPanel() {
    QWidget* box = panel(QStringLiteral("账户与安全"), QStringLiteral("管理当前会话和账户凭据。"), body_);
    box->setObjectName(QStringLiteral("securityPanel"));
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    if (!Config::isInternal && !accounts_.isEmpty()) {
        auto* button = actionButton(framework::AppIcon::sync, QStringLiteral("切换账号"),
                                    QStringLiteral("switchAccountButton"), box);
        connect(button, &QPushButton::clicked, this,
                [this] { framework::detachTask(changeLoginUser(), QStringLiteral("account switch")); });
        row->addWidget(button);
    }
    if (Config::isInternal && !accounts_.isEmpty()) {
        auto* button = actionButton(framework::AppIcon::key, QStringLiteral("修改密码"),
                                    QStringLiteral("passwordButton"), box);
        connect(button, &QPushButton::clicked, this,
                [this] { framework::detachTask(resetPassword(), QStringLiteral("password change")); });
        row->addWidget(button);
    }
    auto* logout = refuseButton(QStringLiteral("退出登录"), box);
    logout->setObjectName(QStringLiteral("logoutButton"));
    logout->setMinimumHeight(36);
    logout->setIcon(framework::appIcon(framework::AppIcon::logout, account_palette::refuse));
    logout->setIconSize(QSize(18, 18));
    connect(logout, &QPushButton::clicked, this, [this] { framework::detachTask(preLogout(), QStringLiteral("logout")); });
    row->addWidget(logout);
    row->addStretch();
    column->addLayout(row);
    return box;
}

QCoro::Task<> ProfileScreen::preLogout() {
    QPointer<ProfileScreen> self(this);
    framework::ConfirmOptions options;
    options.confirmButtonText = QStringLiteral("退出");
    options.cancelButtonText = QStringLiteral("取消");
    options.dialogType = framework::DialogType::warning;
    const std::optional<bool> answer = co_await framework::showConfirm(this, QStringLiteral("是否退出登录？"), options);
    if (!self || answer != true) {
        co_return;
    }
    auth_->logout();
    routerGo(QStringLiteral("/login"));
}

QCoro::Task<> ProfileScreen::showLogs() {
    const auto appStore = located<framework::AppStore>();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* text = new QPlainTextEdit(appStore->logs().get(), content);
    text->setObjectName(QStringLiteral("logText"));
    text->setReadOnly(true);
    text->setFixedSize(800, 500);
    column->addWidget(text);
    auto* clear = actionButton(QStringLiteral("清空"), QStringLiteral("clearLogs"), nullptr);
    auto* copy = actionButton(QStringLiteral("拷贝"), QStringLiteral("copyLogs"), nullptr);
    auto* close = actionButton(QStringLiteral("关闭"), QStringLiteral("closeLogs"), nullptr);
    connect(clear, &QPushButton::clicked, content, [appStore, content] {
        appStore->clearLogs();
        framework::closeDialog(content);
    });
    connect(copy, &QPushButton::clicked, content, [appStore, content] {
        QGuiApplication::clipboard()->setText(appStore->logs().get());
        toast(QStringLiteral("已复制到剪贴板"));
        framework::closeDialog(content);
    });
    connect(close, &QPushButton::clicked, content, [content] { framework::closeDialog(content); });
    framework::CustomAlertDialogOptions options;
    options.actions = {clear, copy, close};
    co_await framework::showCustomAlertDialog(content, this, QStringLiteral("系统日志"), options);
}

QCoro::Task<> ProfileScreen::checkUpgrade() {
    const framework::CheckUpdate reply = co_await located<framework::AppApi>()->checkUpgrade();
    if (reply.versionCode > Config::versionCode) {
        framework::Application::emitEvent(QStringLiteral("versionUpdate"), reply.downloadUrl);
    } else {
        toast(QStringLiteral("当前已是最新版本"));
    }
}

QCoro::Task<> ProfileScreen::changeLoginUser() {
    auto* content = new AccountExchange(accounts_);
    framework::CustomAlertDialogOptions options;
    options.barrierDismissible = false;
    co_await framework::showCustomAlertDialog(content, this, QStringLiteral("切换账号"), options);
}

QCoro::Task<> ProfileScreen::modifyUserName() {
    QPointer<ProfileScreen> self(this);
    auto* content = new QWidget;
    content->setFixedSize(300, 120);
    auto* column = new QVBoxLayout(content);
    auto* controller = new framework::TextEditingController(auth_->nickName(), content);
    framework::UnderlineTextField::Options fieldOptions;
    fieldOptions.controller = controller;
    auto* field = new framework::UnderlineTextField(QStringLiteral("输入新的昵称"), 1, fieldOptions, content);
    field->setObjectName(QStringLiteral("nickNameField"));
    column->addWidget(field);
    auto* cancel = actionButton(QStringLiteral("取消"), QStringLiteral("cancelNickName"), nullptr);
    auto* confirm = actionButton(QStringLiteral("确定"), QStringLiteral("confirmNickName"), nullptr);
    connect(cancel, &QPushButton::clicked, content, [content] { framework::closeDialog(content); });
    connect(confirm, &QPushButton::clicked, content, [this, content, controller] {
        framework::detachTask(closeAfter(content, saveNickName(auth_, controller->text())), QStringLiteral("nickname"));
    });
    framework::CustomAlertDialogOptions options;
    options.barrierDismissible = false;
    options.actions = {cancel, confirm};
    co_await framework::showCustomAlertDialog(content, this, QStringLiteral("修改昵称"), options);
    if (self) {
        rebuild();
    }
}

QCoro::Task<> ProfileScreen::resetPassword() {
    QPointer<ProfileScreen> self(this);
    if (!user_) {
        co_return;
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* form = new framework::FormState(content);
    const auto addField = [form, content, column](const QString& name, const QString& label, const QString& hint) {
        framework::FormTextFieldParams params;
        params.name = name;
        params.label = label;
        params.hint = hint;
        params.maxLength = 15;
        params.maxNum = 0;
        params.obscureText = true;
        auto* field = new framework::FormTextField(form, params, content);
        field->setObjectName(QStringLiteral("field_") + name);
        column->addWidget(field);
    };
    addField(QStringLiteral("oldPassword"), QStringLiteral("旧密码"), QStringLiteral("输入密码"));
    addField(QStringLiteral("password"), QStringLiteral("新密码"), QStringLiteral("输入密码"));
    addField(QStringLiteral("confirmPassword"), QStringLiteral("确认密码"), QStringLiteral("输入确认密码"));
    auto* reset = actionButton(QStringLiteral("重置"), QStringLiteral("resetPasswordButton"), content);
    column->addWidget(reset);
    const UserInfo user = *user_;
    connect(reset, &QPushButton::clicked, content, [this, self, form, content, user] {
        const QVariantMap values = form->instantValue();
        if (values.value(QStringLiteral("password")) != values.value(QStringLiteral("confirmPassword"))) {
            toast(QStringLiteral("两次密码输入不一致"));
            return;
        }
        if (!form->saveAndValidate()) {
            return;
        }
        framework::Json body = framework::Json::object();
        for (const char* key : {"oldPassword", "password", "confirmPassword"}) {
            body[key] = form->value().value(QString::fromLatin1(key)).toString().toStdString();
        }
        body["userId"] = user.userId;
        body["nickName"] = user.nickName.toStdString();
        body["merchant"] = user.merchant.value_or(QString()).toStdString();
        body["status"] = user.status;
        body["type"] = user.type;
        framework::detachTask(
            [](QPointer<ProfileScreen> screen, QPointer<QWidget> sheet, QString json) -> QCoro::Task<> {
                const UserInfo reply = co_await located<framework::AuthApi>()->updateUserInfo(json);
                if (screen) {
                    screen->user_ = reply;
                    screen->rebuild();
                }
                toast(QStringLiteral("修改成功"));
                if (sheet) {
                    framework::closeDialog(sheet, true);
                }
            }(self, content, QString::fromStdString(body.dump())),
            QStringLiteral("password change"));
    });
    co_await framework::showCustomAlertDialog(content, this, QStringLiteral("重置密码"), {});
}

AccountExchange::AccountExchange(const QMap<QString, UserInfo>& accounts, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AccountExchange"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(15);
    const auto auth = located<framework::AuthStore>();
    for (const UserInfo& account : accounts) {
        auto* card = new QFrame(this);
        card->setObjectName(QStringLiteral("account_%1").arg(account.userId));
        card->setStyleSheet(QStringLiteral("QFrame#account_%1 { background: white; border-radius: 8px; }")
                                .arg(account.userId));
        auto* row = new QHBoxLayout(card);
        framework::ImageViewProps picture;
        picture.img = account.avatarUrl;
        picture.imgWidth = 32;
        picture.imgHeight = 32;
        row->addWidget(new framework::CommonImageView(picture, card));
        auto* lines = new QVBoxLayout;
        lines->addWidget(new QLabel(account.nickName + QStringLiteral(" ") + account.merchant.value_or(QString()), card));
        lines->addWidget(new QLabel(
            QString::number(account.userId) + QStringLiteral(" ") + account.phoneNumber.value_or(QString()), card));
        row->addLayout(lines, 1);
        if (account.userId == auth->userId().get()) {
            auto* current = new QLabel(QStringLiteral("当前账号"), card);
            current->setObjectName(QStringLiteral("currentAccount"));
            current->setStyleSheet(QStringLiteral("color: green;"));
            row->addWidget(current);
        } else {
            auto* swap = iconButton(framework::AppIcon::swapHoriz, framework::AppColors::mainColor(),
                                    QStringLiteral("切换账号"), QStringLiteral("swapAccount"), card);
            connect(swap, &QPushButton::clicked, this, [auth, account] {
                auth->switchUser(account);
                framework::Application::emitEvent(QStringLiteral("relogin"));
            });
            row->addWidget(swap);
        }
        column->addWidget(card);
    }
}

}  // namespace qd::client
