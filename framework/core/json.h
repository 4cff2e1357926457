#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace qd::framework {

// The one JSON value type of the code base: keeps key order and tells 7 from 7.0.
using Json = nlohmann::ordered_json;

inline QString toQString(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

inline std::string toStdString(const QString& text) {
    return text.toStdString();
}

}  // namespace qd::framework
