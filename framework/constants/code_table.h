#pragma once

#include <QString>
#include <QStringView>

#include <span>

namespace qd::framework {

// One row of a backend code's display table.
struct CodeName {
    int code;
    QStringView name;
};

inline constexpr QStringView kUnknownName = u"未知";

// The name of `code` in `table`, or `fallback` for a code the table does not list.
inline QString nameOfCode(std::span<const CodeName> table, int code, QStringView fallback = kUnknownName) {
    for (const CodeName& row : table) {
        if (row.code == code) {
            return row.name.toString();
        }
    }
    return fallback.toString();
}

}  // namespace qd::framework
