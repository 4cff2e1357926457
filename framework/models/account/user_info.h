#pragma once

#include "framework/core/record.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace qd::framework {

// The account record: every login, the start-up call and the permission query return it. It
// carries the session token, so it is kept only in the secure credential store.
struct UserInfo {
    qint64 userId = 0;
    QString account;
    QString openId;
    QString unionId;
    QString nickName;
    QString avatarUrl;
    QString avatarVector;
    int type = 0;    // user type code
    int status = 0;  // account status code
    std::optional<QString> code;
    std::optional<QString> token;
    std::optional<bool> isVirtual;
    std::optional<QString> phoneNumber;
    std::optional<QString> thirdIndex;
    std::optional<QString> recordNumber;
    std::optional<int> gender;
    std::optional<int> ageGroup;
    std::optional<QString> identity;
    std::optional<QString> birthday;
    std::optional<QString> introduction;
    std::optional<QString> recordPhone;
    std::optional<QString> family;
    std::optional<QString> tenant;
    std::optional<QString> merchant;
    std::optional<QString> channel;
    std::optional<qint64> createTime;
    std::optional<qint64> registerTime;
    std::optional<qint64> loginTime;
    qint64 trialTime = 0;
    qint64 groupId = 0;

    static const RecordSchema<UserInfo>& schema();

    // Local "yyyy-MM-dd HH:mm"; a missing time shows the epoch start.
    QString createTimeStr() const;
    QString loginTimeStr() const;
    // Cards of disabled accounts are drawn faded.
    double opacity() const;
    // Orange while waiting for review, grey when disabled, green otherwise.
    QColor statusColor() const;
    // `avatarUrl` moved off retired image hosts: the first of `formerHosts` that occurs in it is
    // replaced throughout by `currentHost`, and the later ones are not looked at.
    QString formatAvatar(const QString& currentHost, const QStringList& formerHosts) const;
};

}  // namespace qd::framework
