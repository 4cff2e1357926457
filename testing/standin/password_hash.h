#pragma once

#include <QByteArray>
#include <QString>

namespace qd::test {

// Passwords of the stand-in backend's accounts are kept only as salted PBKDF2-HMAC-SHA256 keys, in
// the form "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>". The iteration count travels
// with each hash, so a changed setting affects only passwords set afterwards.
QString hashPassword(const QString& password, int iterations);

// Whether `password` gives the key stored in `stored`. A malformed or empty `stored` matches
// nothing. The keys are compared in constant time.
bool passwordMatches(const QString& password, const QString& stored);

// Compares without stopping at the first difference, so that timing tells nothing about a secret.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

// `bytes` random bytes from the system's secure source.
QByteArray secureRandomBytes(int bytes);

}  // namespace qd::test
