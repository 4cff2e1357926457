#include "testing/standin/standin_data.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/storage/atomic_file.h"

#include <QSet>

namespace qd::test {

using framework::field;
using framework::Required;

const framework::RecordSchema<StandInAccount>& StandInAccount::schema() {
    static const framework::RecordSchema<StandInAccount> s{
        field("user", &StandInAccount::user, Required),
        field("passwordHash", &StandInAccount::passwordHash),
        field("age", &StandInAccount::age),
        field("workUnit", &StandInAccount::workUnit),
    };
    return s;
}

const framework::RecordSchema<StandInSession>& StandInSession::schema() {
    static const framework::RecordSchema<StandInSession> s{
        field("tokenSha256", &StandInSession::tokenSha256, Required),
        field("userId", &StandInSession::userId, Required),
        field("expiresAtMs", &StandInSession::expiresAtMs, Required),
        field("revoked", &StandInSession::revoked),
    };
    return s;
}

const framework::RecordSchema<StandInData>& StandInData::schema() {
    static const framework::RecordSchema<StandInData> s{
        field("format", &StandInData::format, Required),
        field("version", &StandInData::version, Required),
        field("nextUserId", &StandInData::nextUserId, Required),
        field("accounts", &StandInData::accounts, Required),
        field("sessions", &StandInData::sessions),
        field("catalogue", &StandInData::catalogue),
        field("workbench", &StandInData::workbench),
        field("research", &StandInData::research),
    };
    return s;
}

namespace {

[[noreturn]] void refuse(const QString& path, const QString& fault) {
    throw framework::Error(QStringLiteral("%1 is not usable stand-in data: %2").arg(path, fault));
}

void checkUnique(const StandInData& data, const QString& path) {
    QSet<qint64> ids;
    QSet<QString> phones;
    QSet<QString> names;
    for (const StandInAccount& account : data.accounts) {
        const auto& user = account.user;
        if (user.userId < 1 || user.userId >= data.nextUserId) {
            refuse(path, QStringLiteral("account id %1 is outside 1..nextUserId").arg(user.userId));
        }
        if (ids.contains(user.userId)) {
            refuse(path, QStringLiteral("account id %1 appears twice").arg(user.userId));
        }
        ids.insert(user.userId);
        if (const QString phone = user.phoneNumber.value_or(QString()); !phone.isEmpty()) {
            if (phones.contains(phone)) {
                refuse(path,
                       QStringLiteral("account %1 repeats another account's phone number").arg(user.userId));
            }
            phones.insert(phone);
        }
        if (!user.account.isEmpty()) {
            if (names.contains(user.account)) {
                refuse(path, QStringLiteral("account name \"%1\" appears twice").arg(user.account));
            }
            names.insert(user.account);
        }
    }
}

}  // namespace

StandInData StandInData::load(const QString& path) {
    const QByteArray bytes = framework::readFile(path);
    framework::JsonParseFailure failure;
    const framework::Json json = framework::parseJson(QByteArrayView(bytes), &failure);
    if (json.is_discarded()) {
        refuse(path, QStringLiteral("malformed JSON (%1)").arg(failure.describe()));
    }
    StandInData data;
    try {
        data = framework::fromJson<StandInData>(json);
    } catch (const framework::JsonError& error) {
        refuse(path, error.message());
    }
    if (data.format != QLatin1String(kFormat) || data.version < kOldestVersion || data.version > kVersion) {
        refuse(path, QStringLiteral("format \"%1\" version %2, expected \"%3\" version %4 to %5")
                         .arg(data.format)
                         .arg(data.version)
                         .arg(QLatin1String(kFormat))
                         .arg(kOldestVersion)
                         .arg(kVersion));
    }
    checkUnique(data, path);
    return data;
}

void StandInData::save(const QString& path) const {
    framework::AtomicWriteOptions options;
    options.createParentFolders = true;
    framework::writeFileAtomically(path, QByteArray::fromStdString(framework::toJson(*this).dump(2)),
                                   options);
}

StandInAccount* StandInData::findById(qint64 userId) {
    for (StandInAccount& account : accounts) {
        if (account.user.userId == userId) {
            return &account;
        }
    }
    return nullptr;
}

const StandInAccount* StandInData::findById(qint64 userId) const {
    return const_cast<StandInData*>(this)->findById(userId);
}

StandInAccount* StandInData::findByPhone(const QString& phone) {
    for (StandInAccount& account : accounts) {
        if (!phone.isEmpty() && account.user.phoneNumber == phone) {
            return &account;
        }
    }
    return nullptr;
}

StandInAccount* StandInData::findByAccountName(const QString& name) {
    for (StandInAccount& account : accounts) {
        if (!name.isEmpty() && account.user.account == name) {
            return &account;
        }
    }
    return nullptr;
}

}  // namespace qd::test
