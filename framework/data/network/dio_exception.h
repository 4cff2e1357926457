#pragma once

#include "framework/core/errors.h"
#include "framework/data/network/request_summary.h"

#include <QString>

#include <optional>

namespace qd::framework {

enum class DioExceptionType {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    BadResponse,  // the reply's HTTP status is not a success
    Cancel,
    ConnectionError,
    Unknown,
    TransformTimeout,
};

// A failed REST call: a transport failure, or (as CrvDioException) a failure reported by the
// backend's reply envelope. It names the request by method and address only; its texts never
// carry tokens, passwords or signatures.
class DioException : public Error {
public:
    DioException(DioExceptionType type, RequestSummary request, std::optional<QString> message,
                 std::optional<int> statusCode = std::nullopt, QString innerError = {});

    DioExceptionType type() const { return type_; }
    const RequestSummary& request() const { return request_; }
    // The message as raised; none when the failure has none. message() is the text form.
    const std::optional<QString>& rawMessage() const { return rawMessage_; }
    // The HTTP status of the reply; none when there was no reply.
    std::optional<int> statusCode() const { return statusCode_; }
    // What the layer below reported, for logs.
    const QString& innerError() const { return innerError_; }

protected:
    DioException(DioExceptionType type, RequestSummary request, std::optional<QString> message,
                 const QString& textForm);

private:
    DioExceptionType type_;
    RequestSummary request_;
    std::optional<QString> rawMessage_;
    std::optional<int> statusCode_;
    QString innerError_;
};

}  // namespace qd::framework
