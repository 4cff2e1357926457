#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

namespace qd::tessary {

// One HTTP request of the web tools, without following redirects.
struct WebRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    std::chrono::milliseconds sendTimeout{30'000};
    // Longest wait for the reply and longest pause while it comes in.
    std::chrono::milliseconds receiveTimeout{30'000};
    qint64 maxBodyBytes = 5 * 1024 * 1024;
};

// A reply of any status; `body` holds at most the request's cap.
struct WebReply {
    int statusCode = 0;
    QString statusMessage;
    QList<QByteArray> contentType;  // the Content-Type values, none when absent
    std::optional<QUrl> location;   // of a redirect, resolved against the request
    QByteArray body;
};

// Why an exchange failed before a complete reply was in.
enum class WebFailureKind { timeout, badCertificate, cancelled, connection, refused, tooLarge, other };

class WebExchangeError : public std::runtime_error {
public:
    WebExchangeError(WebFailureKind kind, const QString& message, QString cause = {});
    WebFailureKind kind() const { return kind_; }
    QString message() const { return QString::fromUtf8(what()); }
    // What the network layer reported, "" when nothing.
    const QString& cause() const { return cause_; }

private:
    WebFailureKind kind_;
    QString cause_;
};

// The reason phrase of a status ("Not Found"), "" for unusual ones.
QString httpStatusMessage(int status);

// Sends one request and reads the reply as it comes in: a body past the cap (announced or found)
// aborts with `tooLarge`, a pause longer than the time-outs with `timeout`. The manager must have
// redirects off and outlive the call. Never raises anything but WebExchangeError.
QCoro::Task<WebReply> exchangeOnce(QNetworkAccessManager* manager, WebRequest request);

}  // namespace qd::tessary
