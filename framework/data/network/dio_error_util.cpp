#include "framework/data/network/dio_error_util.h"

#include "framework/data/network/dio_exception.h"

namespace qd::framework {

QString DioErrorUtil::handleError(const DioException& error) {
    switch (error.type()) {
        case DioExceptionType::ConnectionTimeout:
            return QStringLiteral("Connection timeout with API server");
        case DioExceptionType::SendTimeout:
            return QStringLiteral("Send timeout in connection with API server");
        case DioExceptionType::ReceiveTimeout:
            return QStringLiteral("Receive timeout in connection with API server");
        case DioExceptionType::BadCertificate:
            return QStringLiteral("Invalid certificate");
        case DioExceptionType::BadResponse:
            return QStringLiteral("Received invalid status code: ") +
                   (error.statusCode() ? QString::number(*error.statusCode()) : QStringLiteral("null"));
        case DioExceptionType::Cancel:
            return QStringLiteral("Request to API server was cancelled");
        case DioExceptionType::ConnectionError:
            return QStringLiteral("Connection Error");
        case DioExceptionType::Unknown:
            return QStringLiteral("Connection to API server failed due to internet connection");
        case DioExceptionType::TransformTimeout:
            return QStringLiteral("Transform timeout in connection with API server");
    }
    return QStringLiteral("Connection to API server failed due to internet connection");
}

}  // namespace qd::framework
