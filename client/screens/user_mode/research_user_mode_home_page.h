#pragma once

#include "client/user_mode/versioned_user_mode_context.h"
#include "models/research/user_subject.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace qd::framework {
class AuthApi;
class ModalOverlay;
}  // namespace qd::framework

namespace qd::client {

class ResearchUserModeHome;
class UserModePersistence;

// "/subject/home", the home of the locked subject mode: loads the saved mode, asks for a subject
// number when no subject is known, offers the subject-facing entries and leaves the mode only with
// the account password (at once when no mode is saved).
//
// While a mode is saved, choosing a subject (the landing's "选择被试", the pre-inquiry card
// without a subject) asks for a number again instead of opening the researcher's subject list. The
// password is sent once per confirmation, exactly as typed, and kept nowhere: the field is cleared
// after every check and nothing of it is logged.
class ResearchUserModeHomePage : public QWidget {
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<framework::AuthApi> authApi;
        std::function<qint64()> userId;
        // `AuthStore::getJsonId()`: the pre-inquiry form's id, -1 without one.
        std::function<qint64()> preInquiryTplId;
        // The research store's current subject, and setting it.
        std::function<std::optional<models::UserSubject>()> currentSubject;
        std::function<void(const models::UserSubject&)> setCurrentSubject;
        QPointer<UserModePersistence> persistence;
        std::function<void(const QString&)> go;
        std::function<void(const QString&, const QVariant&)> push;
        std::function<qint64()> nowMs;
    };

    explicit ResearchUserModeHomePage(Services services, QWidget* parent = nullptr);
    ~ResearchUserModeHomePage() override;

    // --- State --------------------------------------------------------------------------------
    bool isLoading() const { return loading_; }
    const std::optional<VersionedUserModeContext>& context() const { return context_; }
    const std::optional<models::UserSubject>& subject() const { return subject_; }
    // The subject's name when it is not blank, else "用户模式".
    QString title() const;
    ResearchUserModeHome* home() const { return home_; }
    // The open subject-number or password dialog's field; null when none is open.
    QLineEdit* subjectCodeField() const;
    QLineEdit* passwordField() const;
    bool isVerifyingPassword() const { return verifying_; }

    // --- Actions ------------------------------------------------------------------------------
    void loadContext();
    void showSubjectCodeDialog();
    void verifySubjectCode();
    // "退出": "/dashboard" at once without a saved mode, else the password dialog.
    void pressExit();
    void showPasswordDialog();
    void verifyAndExit();
    void selectSubject();
    void openPreInquiry();
    void pressPreInquiryCard();
    QVariantMap buildPreInquiryExtra() const;

signals:
    void redrawn();
    void contextLoaded();

private:
    void redraw();
    static QCoro::Task<> load(QPointer<ResearchUserModeHomePage> self);
    static QCoro::Task<> activate(QPointer<ResearchUserModeHomePage> self, models::UserSubject subject);
    static QCoro::Task<> checkPassword(QPointer<ResearchUserModeHomePage> self, QString password);
    // Opens a dialog of one text field unless `overlay` is still open.
    void openFieldDialog(QPointer<framework::ModalOverlay>& overlay, QPointer<QLineEdit>& field,
                         const QString& title, const QString& text, const QString& hint, bool hidden,
                         std::function<void()> confirm);
    QWidget* codeDialog(const QString& title, const QString& text, const QString& hint, bool hidden,
                        std::function<void()> confirm, QLineEdit** field);

    Services services_;
    std::optional<VersionedUserModeContext> context_;
    std::optional<models::UserSubject> subject_;
    bool loading_ = true;
    bool verifying_ = false;
    QVBoxLayout* layout_ = nullptr;
    ResearchUserModeHome* home_ = nullptr;
    QPointer<framework::ModalOverlay> codeOverlay_;
    QPointer<framework::ModalOverlay> passwordOverlay_;
    QPointer<QLineEdit> codeField_;
    QPointer<QLineEdit> passwordField_;
};

}  // namespace qd::client
