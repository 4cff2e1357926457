#pragma once

#include <QString>

namespace qd::framework {

class DioException;

// English descriptions of REST failures by kind, for the error stores of the data layer.
class DioErrorUtil {
public:
    DioErrorUtil() = delete;

    static QString handleError(const DioException& error);
};

}  // namespace qd::framework
