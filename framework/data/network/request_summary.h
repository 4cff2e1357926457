#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace qd::framework {

// What a failure tells about its request: method and address only. Headers and body stay out,
// since they carry the session token, passwords and signatures.
struct RequestSummary {
    QByteArray method;
    QUrl uri;      // the full address, query included
    QString path;  // the address as the caller gave it

    // The method ("UNKNOWN" when empty), a blank and the full address.
    QString text() const {
        const QString verb = method.isEmpty() ? QStringLiteral("UNKNOWN") : QString::fromLatin1(method);
        return verb + u' ' + uri.toString();
    }
};

}  // namespace qd::framework
