#include "framework/data/network/crv_dio_exception.h"

namespace qd::framework {

CrvDioException::CrvDioException(RequestSummary request, std::optional<QString> message)
    : DioException(DioExceptionType::Unknown, std::move(request), message, message.value_or(defaultText())) {}

CrvDioException CrvDioException::withoutData(RequestSummary request) {
    CrvDioException failure(std::move(request), QStringLiteral("data is null"));
    failure.withoutData_ = true;
    return failure;
}

QString CrvDioException::defaultText() {
    return QStringLiteral("请求失败,权限不足~");
}

}  // namespace qd::framework
