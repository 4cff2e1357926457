#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"
#include "framework/data/network/dio_exception.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace qd::tessary {

// A failure of the provider layer. The agent loop shows text() and searches it for words such as
// "invalid api key", "timeout" and status numbers, so the messages keep their exact wording.
// No message carries an API key, a request body or an answer text.
class ProviderError : public framework::Error {
public:
    using framework::Error::Error;
    // The message as callers show it, with the kind of failure in front.
    virtual QString text() const = 0;
};

// The plain failure every member raises for what it maps itself: "Exception: <message>".
class ProviderException : public ProviderError {
public:
    using ProviderError::ProviderError;
    QString text() const override { return QStringLiteral("Exception: ") + message(); }
};

// An operation a member does not offer: "UnimplementedError: <message>".
class NotImplementedError : public ProviderError {
public:
    using ProviderError::ProviderError;
    QString text() const override { return QStringLiteral("UnimplementedError: ") + message(); }
};

// Input the operation cannot handle, such as a content part of an unknown kind:
// "Unsupported operation: <message>".
class UnsupportedOperationError : public ProviderError {
public:
    using ProviderError::ProviderError;
    QString text() const override { return QStringLiteral("Unsupported operation: ") + message(); }
};

// An argument the operation cannot use, such as a tool definition that is not an object:
// "Invalid argument (<name>): <message>: <value>".
class InvalidArgumentError : public ProviderError {
public:
    InvalidArgumentError(const QString& name, const QString& message, const QString& value)
        : ProviderError(message), name_(name), value_(value) {}
    const QString& name() const { return name_; }
    const QString& value() const { return value_; }
    QString text() const override {
        return QStringLiteral("Invalid argument (") + name_ + QStringLiteral("): ") + message() +
               QStringLiteral(": ") + value_;
    }

private:
    QString name_;
    QString value_;
};

// How the body of a failed streaming request was read.
struct StreamedErrorBody {
    enum class End {
        Complete,  // the body ended; `bytes` holds all of it
        Failed,    // the connection failed while it came in; `failure` describes it
        TimedOut,  // it did not end within the wait for error bodies
    };
    End end = End::Complete;
    QByteArray bytes;
    QString failure;
};

// The answer a failed request got, if any.
struct HttpErrorResponse {
    int statusCode = 0;
    // The decoded body: a JSON value, the text when the body is not JSON, null when empty.
    framework::Json data;
    // Set when the request was a streaming one: its body as it was collected. `data` then holds
    // the decoding of a complete body (null otherwise).
    std::optional<StreamedErrorBody> streamedBody;
};

// A failure of a provider call's HTTP client: no answer (time-out, refused or broken connection)
// or an answer with an unsuccessful status. Members turn it into their own ProviderException
// with handleError. The message is the client's description of the failure; it never holds the
// request or answer body, which stay in the fields for handleError to read.
class ProviderHttpError : public framework::Error {
public:
    ProviderHttpError(framework::DioExceptionType type, const QString& description, QUrl requestUrl,
                      framework::Json requestBody, std::optional<HttpErrorResponse> response = std::nullopt)
        : framework::Error(description),
          type_(type),
          requestUrl_(std::move(requestUrl)),
          requestBody_(std::move(requestBody)),
          response_(std::move(response)) {}

    framework::DioExceptionType type() const { return type_; }
    // The client's description of the failure.
    const QString& description() const { return message(); }
    const QUrl& requestUrl() const { return requestUrl_; }
    // The JSON body that was sent.
    const framework::Json& requestBody() const { return requestBody_; }
    const std::optional<HttpErrorResponse>& response() const { return response_; }
    std::optional<int> statusCode() const {
        return response_ ? std::optional<int>(response_->statusCode) : std::nullopt;
    }

private:
    framework::DioExceptionType type_;
    QUrl requestUrl_;
    framework::Json requestBody_;
    std::optional<HttpErrorResponse> response_;
};

}  // namespace qd::tessary
