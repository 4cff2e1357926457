#include "client/screens/user_mode/research_user_mode_home_page.h"

#include "client/logging.h"
#include "client/screens/user_mode/research_user_mode_home.h"
#include "client/user_mode/user_mode_persistence.h"
#include "framework/config/config.h"
#include "framework/core/application.h"
#include "framework/core/record.h"
#include "framework/data/api/auth_api.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qd::client {

namespace {

bool hasName(const std::optional<models::UserSubject>& subject) {
    return subject && !subject->name.trimmed().isEmpty();
}

QString jsonText(const models::UserSubject& subject) {
    return framework::toQString(framework::toJson(subject).dump());
}

}  // namespace

ResearchUserModeHomePage::ResearchUserModeHomePage(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("ResearchUserModeHomePage"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    redraw();
    // After the first frame.
    QTimer::singleShot(0, this, [this] { loadContext(); });
}

ResearchUserModeHomePage::~ResearchUserModeHomePage() {
    for (framework::ModalOverlay* overlay : {codeOverlay_.data(), passwordOverlay_.data()}) {
        if (overlay) {
            overlay->dismiss();
        }
    }
}

QString ResearchUserModeHomePage::title() const {
    return hasName(subject_) ? subject_->name : QStringLiteral("用户模式");
}

QLineEdit* ResearchUserModeHomePage::subjectCodeField() const {
    return codeOverlay_ && !codeOverlay_->isClosed() ? codeField_.data() : nullptr;
}

QLineEdit* ResearchUserModeHomePage::passwordField() const {
    return passwordOverlay_ && !passwordOverlay_->isClosed() ? passwordField_.data() : nullptr;
}

void ResearchUserModeHomePage::redraw() {
    if (home_) {
        layout_->removeWidget(home_);
        home_->hide();
        home_->deleteLater();
    }
    UserModeHomeActions actions;
    actions.exit = [this] { pressExit(); };
    actions.refresh = [this] { loadContext(); };
    actions.openResources = [this] { services_.go(QStringLiteral("/subject/resources")); };
    actions.preInquiry = [this] { openPreInquiry(); };
    if (subject_) {
        actions.learningReport = [this] { services_.go(QStringLiteral("/subject/detail")); };
    }
    actions.selectSubject = [this] { selectSubject(); };
    actions.preInquiryCard = [this] { pressPreInquiryCard(); };
    home_ = new ResearchUserModeHome(title(), title(), loading_, subject_, std::move(actions), this);
    home_->resize(size());
    layout_->addWidget(home_);
    emit redrawn();
}

// --- Loading -----------------------------------------------------------------------------------------

void ResearchUserModeHomePage::loadContext() {
    load(this);
}

QCoro::Task<> ResearchUserModeHomePage::load(QPointer<ResearchUserModeHomePage> self) {
    if (!self->services_.persistence) {
        co_return;
    }
    const std::optional<VersionedUserModeContext> context =
        co_await self->services_.persistence->restoreCurrentVersion();
    if (!self) {
        co_return;
    }
    self->context_ = context;
    std::optional<models::UserSubject> subject =
        self->services_.currentSubject ? self->services_.currentSubject() : std::nullopt;
    if (!subject && context) {
        subject = context->toUserSubject();
    }
    self->subject_ = subject;
    self->loading_ = false;
    self->redraw();
    emit self->contextLoaded();
    if (!hasName(self->subject_)) {
        QTimer::singleShot(0, self, [self] {
            if (self) {
                self->showSubjectCodeDialog();
            }
        });
    }
}

// --- Dialogs -----------------------------------------------------------------------------------------

QWidget* ResearchUserModeHomePage::codeDialog(const QString& title, const QString& text, const QString& hint,
                                              bool hidden, std::function<void()> confirm, QLineEdit** field) {
    auto* dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("userModeDialog"));
    dialog->setAttribute(Qt::WA_StyledBackground);
    dialog->setStyleSheet(
        QStringLiteral("#userModeDialog { background: palette(window); border-radius: 16px; }"));
    dialog->setFixedWidth(400);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto* heading = new QLabel(title, dialog);
    QFont font = heading->font();
    font.setPixelSize(18);
    font.setWeight(QFont::Bold);
    heading->setFont(font);
    column->addWidget(heading);
    auto* message = new QLabel(text, dialog);
    message->setWordWrap(true);
    column->addWidget(message);
    auto* input = new QLineEdit(dialog);
    input->setObjectName(QStringLiteral("dialogField"));
    input->setPlaceholderText(hint);
    input->setMinimumHeight(36);
    if (hidden) {
        input->setEchoMode(QLineEdit::Password);
    }
    column->addWidget(input);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("取消"), dialog);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    auto* ok = new QPushButton(QStringLiteral("确认"), dialog);
    ok->setObjectName(QStringLiteral("dialogConfirm"));
    ok->setProperty("buttonStyle", QStringLiteral("filled"));
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, [dialog] {
        if (auto* overlay = framework::ModalOverlay::of(dialog)) {
            overlay->dismiss();
        }
    });
    connect(ok, &QPushButton::clicked, dialog, confirm);
    connect(input, &QLineEdit::returnPressed, dialog, confirm);
    *field = input;
    return dialog;
}

void ResearchUserModeHomePage::openFieldDialog(QPointer<framework::ModalOverlay>& overlay,
                                               QPointer<QLineEdit>& field, const QString& title,
                                               const QString& text, const QString& hint, bool hidden,
                                               std::function<void()> confirm) {
    if (overlay && !overlay->isClosed()) {
        return;
    }
    QLineEdit* input = nullptr;
    QWidget* dialog = codeDialog(title, text, hint, hidden, std::move(confirm), &input);
    field = input;
    overlay = new framework::ModalOverlay(this, dialog, false);
    input->setFocus();
}

void ResearchUserModeHomePage::showSubjectCodeDialog() {
    openFieldDialog(codeOverlay_, codeField_, QStringLiteral("输入编号"),
                    QStringLiteral("请输入被试编号后继续进入用户模式"), QStringLiteral("请输入编号"), false,
                    [this] { verifySubjectCode(); });
}

void ResearchUserModeHomePage::verifySubjectCode() {
    if (!codeField_) {
        return;
    }
    const QString number = codeField_->text().trimmed();
    if (number.isEmpty()) {
        framework::Application::toast(QStringLiteral("请输入编号"));
        return;
    }
    const qint64 now = services_.nowMs ? services_.nowMs() : QDateTime::currentMSecsSinceEpoch();
    models::UserSubject subject;
    subject.name = number;
    subject.subjectNum = number;
    subject.id = -1;
    subject.userId = -1;
    subject.researchId = -1;
    subject.groupId = -1;
    subject.status = 1;
    subject.gender = 1;
    subject.age = 0;
    subject.baseTime = now;
    subject.createTime = now;
    subject.updateTime = now;
    if (services_.setCurrentSubject) {
        services_.setCurrentSubject(subject);
    }
    activate(this, subject);
}

QCoro::Task<> ResearchUserModeHomePage::activate(QPointer<ResearchUserModeHomePage> self,
                                                 models::UserSubject subject) {
    const QPointer<UserModePersistence> persistence = self->services_.persistence;
    if (!persistence) {
        co_return;
    }
    try {
        co_await persistence->activate(subject);
    } catch (const std::exception& error) {
        // The preference store refused the write: the mode stays off and the dialog open.
        qCWarning(lcClient) << "Subject mode could not be saved:" << error.what();
        co_return;
    }
    if (!self || !persistence) {
        co_return;
    }
    self->subject_ = subject;
    self->context_ = persistence->makeContext(subject);
    self->loading_ = false;
    if (self->codeOverlay_) {
        self->codeOverlay_->close(QVariant());
    }
    self->redraw();
}

void ResearchUserModeHomePage::pressExit() {
    if (!context_) {
        services_.go(QStringLiteral("/dashboard"));
        return;
    }
    showPasswordDialog();
}

void ResearchUserModeHomePage::showPasswordDialog() {
    openFieldDialog(passwordOverlay_, passwordField_, QStringLiteral("退出用户模式"),
                    QStringLiteral("请输入当前账号密码以退出用户模式"), QStringLiteral("请输入密码"), true,
                    [this] { verifyAndExit(); });
}

void ResearchUserModeHomePage::verifyAndExit() {
    if (!passwordField_ || verifying_) {
        return;
    }
    const QString password = passwordField_->text();
    if (password.isEmpty()) {
        framework::Application::toast(QStringLiteral("请输入密码"));
        return;
    }
    verifying_ = true;
    passwordField_->setEnabled(false);
    checkPassword(this, password);
}

QCoro::Task<> ResearchUserModeHomePage::checkPassword(QPointer<ResearchUserModeHomePage> self,
                                                      QString password) {
    bool verified = false;
    try {
        const std::shared_ptr<framework::AuthApi> api = self->services_.authApi;
        const qint64 userId = self->services_.userId ? self->services_.userId() : -1;
        if (api) {
            verified = co_await api->verifyPassword(userId, password);
        }
    } catch (const std::exception&) {
        // Any failure of the check counts as a wrong password; what failed is not logged, since
        // the request carried the password.
        verified = false;
    }
    if (!self) {
        co_return;
    }
    self->verifying_ = false;
    if (self->passwordField_) {
        self->passwordField_->clear();
        self->passwordField_->setEnabled(true);
        self->passwordField_->setFocus();
    }
    if (!verified) {
        framework::Application::toast(QStringLiteral("密码错误"));
        co_return;
    }
    if (self->services_.persistence) {
        co_await self->services_.persistence->deactivate();
    }
    if (!self) {
        co_return;
    }
    self->context_.reset();
    self->subject_.reset();
    if (self->passwordOverlay_) {
        self->passwordOverlay_->close(QVariant());
    }
    self->redraw();
    self->services_.go(QStringLiteral("/dashboard"));
}

// --- Entries -----------------------------------------------------------------------------------------

void ResearchUserModeHomePage::selectSubject() {
    // The subject list is the researcher's: while the mode is saved it is out of reach, and a
    // subject is chosen by its number instead.
    if (context_) {
        showSubjectCodeDialog();
        return;
    }
    services_.go(QStringLiteral("/subject"));
}

void ResearchUserModeHomePage::pressPreInquiryCard() {
    if (subject_) {
        openPreInquiry();
    } else {
        selectSubject();
    }
}

void ResearchUserModeHomePage::openPreInquiry() {
    if (services_.push) {
        services_.push(QStringLiteral("/preinquiry"), buildPreInquiryExtra());
    }
}

QVariantMap ResearchUserModeHomePage::buildPreInquiryExtra() const {
    if (!subject_) {
        return {};
    }
    const models::UserSubject& s = *subject_;
    const QString text = jsonText(s);
    const auto optionalText = [](const std::optional<QString>& text) {
        return text ? QVariant(*text) : QVariant();
    };
    return {
        {QStringLiteral("title"), s.name.trimmed().isEmpty() ? QStringLiteral("AI 预问诊") : s.name},
        {QStringLiteral("tplId"), services_.preInquiryTplId ? services_.preInquiryTplId() : qint64(-1)},
        {QStringLiteral("modeName"), QStringLiteral("subject")},
        {QStringLiteral("versionCode"),
         services_.persistence ? services_.persistence->currentVersionCode() : QStringLiteral("zh")},
        {QStringLiteral("entryRoute"), QStringLiteral("/subject/detail")},
        {QStringLiteral("twinId"), s.id},
        {QStringLiteral("subjectName"), s.name},
        {QStringLiteral("subjectNum"), optionalText(s.subjectNum)},
        {QStringLiteral("subjectIndex"), optionalText(s.subjectIndex)},
        {QStringLiteral("subjectNo"), optionalText(s.subjectNo)},
        {QStringLiteral("subjectJson"), text},
        {QStringLiteral("subject"), QJsonDocument::fromJson(text.toUtf8()).object().toVariantMap()},
        {QStringLiteral("patientId"), s.id},
        {QStringLiteral("productLine"), framework::Config::productLine},
    };
}

}  // namespace qd::client
