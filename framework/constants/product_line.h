#pragma once

#include <QString>

namespace qd::framework {

// Product lines of the backend. This application runs as product line 1.
class ProductLine {
public:
    ProductLine() = delete;

    // "所有" for -1, the line's name for 0..9, "未知" otherwise. Usable as a function value.
    static QString toName(int code);
};

}  // namespace qd::framework
