#pragma once

#include "framework/core/errors.h"

#include <QString>

namespace qd::tessary {

// The shipped harness catalogue or suite manifest does not fit this client.
// Text form "HarnessBundledManifestException(<code>): <message>".
class HarnessBundledManifestException : public framework::Error {
public:
    HarnessBundledManifestException(QString code, QString message)
        : Error(QStringLiteral("HarnessBundledManifestException(") + code + QStringLiteral("): ") + message),
          code_(std::move(code)),
          message_(std::move(message)) {}

    const QString& code() const { return code_; }
    const QString& message() const { return message_; }
    QString toString() const { return QString::fromUtf8(what()); }

private:
    QString code_;
    QString message_;
};

}  // namespace qd::tessary
