#include "testing/standin/password_hash.h"

#include <QCryptographicHash>
#include <QList>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <algorithm>

namespace qd::test {

namespace {

constexpr auto kScheme = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// Refuses stored hashes that would tie the server up for minutes.
constexpr int kMaxIterations = 10'000'000;

QByteArray deriveKey(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kKeyBytes);
}

}  // namespace

bool constantTimeEquals(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

QByteArray secureRandomBytes(int bytes) {
    QList<quint32> words((bytes + 3) / 4);
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.constData()), bytes);
}

QString hashPassword(const QString& password, int iterations) {
    iterations = std::clamp(iterations, 1, kMaxIterations);
    const QByteArray salt = secureRandomBytes(kSaltBytes);
    return QString::fromLatin1(kScheme) + u'$' + QString::number(iterations) + u'$' +
           QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(deriveKey(password, salt, iterations).toBase64());
}

bool passwordMatches(const QString& password, const QString& stored) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme)) {
        return false;
    }
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    const auto salt =
        QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key =
        QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!ok || iterations < 1 || iterations > kMaxIterations || !salt || !key || (*salt).isEmpty() ||
        (*key).size() != kKeyBytes) {
        return false;
    }
    return constantTimeEquals(deriveKey(password, *salt, iterations), *key);
}

}  // namespace qd::test
