#pragma once

#include "framework/data/network/dio_exception.h"

namespace qd::framework {

// The failure raised for a reply envelope whose code is not 200 (or 200 without data): of type
// unknown, without a reply. Its text form is the message, or "请求失败,权限不足~" without one.
class CrvDioException : public DioException {
public:
    CrvDioException(RequestSummary request, std::optional<QString> message);

    // Code 200 without data: the backend has no record to give, which a few callers answer
    // with null instead of treating as a failure.
    static CrvDioException withoutData(RequestSummary request);
    bool isWithoutData() const { return withoutData_; }

    static QString defaultText();

private:
    bool withoutData_ = false;
};

}  // namespace qd::framework
