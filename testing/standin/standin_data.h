#pragma once

#include "framework/core/record.h"
#include "framework/models/account/user_info.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::test {

// One account of the stand-in backend. The record never holds a token; the password only as a
// salted hash (password_hash.h), empty when the account signs in by SMS code only.
struct StandInAccount {
    framework::UserInfo user;
    QString passwordHash;
    // Registration details the account record has no key for.
    std::optional<int> age;
    QString workUnit;

    static const framework::RecordSchema<StandInAccount>& schema();
};

// An issued session token, kept as its SHA-256 so that the data file holds nothing a client could
// present. An expired token still renews the session within the renewal window; a renewed token is
// revoked (each token renews once). Records stay until the renewal window has passed, so that a
// refused renewal can say why.
struct StandInSession {
    QString tokenSha256;
    qint64 userId = 0;
    qint64 expiresAtMs = 0;
    bool revoked = false;

    static const framework::RecordSchema<StandInSession>& schema();
};

// Everything the stand-in backend keeps between runs: one JSON file.
struct StandInData {
    static constexpr auto kFormat = "quillondesk-standin";
    static constexpr int kVersion = 2;
    // Files of this version are read too; they gain what the current version added.
    static constexpr int kOldestVersion = 1;

    QString format = QString::fromLatin1(kFormat);
    int version = kVersion;
    qint64 nextUserId = 1;
    QList<StandInAccount> accounts;
    QList<StandInSession> sessions;
    // Sample records of the item, library, device, export and comment endpoints by merchant;
    // null in a file of an earlier stand-in (standin_catalogue.h).
    framework::Json catalogue;
    // The workbench records (standin_workbench_sample.h); null in a file written before they
    // existed, which then gains the sample.
    framework::Json workbench;
    // The research sample (standin_research.h), the only place of projects, groups, subjects and
    // their records; added by version 2, null in a version-1 file, which then gains it.
    framework::Json research;

    static const framework::RecordSchema<StandInData>& schema();

    // Reads the file. Throws framework::IoError when it cannot be read and framework::Error naming
    // the file and the fault when it is not stand-in data of this version (malformed JSON, missing
    // keys, two accounts with one id, phone number or account name). Never changes the file.
    static StandInData load(const QString& path);
    // Replaces the file atomically (framework::writeFileAtomically): a failure leaves the previous
    // file as it was and throws framework::IoError.
    void save(const QString& path) const;

    StandInAccount* findById(qint64 userId);
    StandInAccount* findByPhone(const QString& phone);
    StandInAccount* findByAccountName(const QString& account);
    const StandInAccount* findById(qint64 userId) const;
};

}  // namespace qd::test
