#pragma once

#include "framework/core/observable.h"

#include <QObject>
#include <QString>

#include <optional>

namespace qd::framework {

// The validation messages of the login screens: one for the phone or account field and one for
// the code field (`pwd` is kept for the screens but nothing sets it). None means "no message".
class AuthErrorStore : public QObject {
    Q_OBJECT

public:
    using Message = std::optional<QString>;

    explicit AuthErrorStore(QObject* parent = nullptr) : QObject(parent) {}

    const Observable<Message>& phone() const { return phone_; }
    const Observable<Message>& pwd() const { return pwd_; }
    const Observable<Message>& code() const { return code_; }
    void setPhone(Message message) { phone_.set(std::move(message)); }
    void setPwd(Message message) { pwd_.set(std::move(message)); }
    void setCode(Message message) { code_.set(std::move(message)); }

    bool hasErrorsInLogin() const { return phone_.get().has_value() || code_.get().has_value(); }

    QString description() const;

private:
    Observable<Message> phone_;
    Observable<Message> pwd_;
    Observable<Message> code_;
};

}  // namespace qd::framework
