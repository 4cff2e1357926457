#include "framework/data/network/dio_exception.h"

namespace qd::framework {

DioException::DioException(DioExceptionType type, RequestSummary request, std::optional<QString> message,
                           std::optional<int> statusCode, QString innerError)
    : Error(message.value_or(QString())),
      type_(type),
      request_(std::move(request)),
      rawMessage_(std::move(message)),
      statusCode_(statusCode),
      innerError_(std::move(innerError)) {}

DioException::DioException(DioExceptionType type, RequestSummary request, std::optional<QString> message,
                           const QString& textForm)
    : Error(textForm), type_(type), request_(std::move(request)), rawMessage_(std::move(message)) {}

}  // namespace qd::framework
