#pragma once

#include <QString>

namespace qd::framework {

// The edition numbers that travel to the backend (chat joins, permission queries, harness and
// workspace set-up) and their lower-case codes.
class LanguageType {
public:
    LanguageType() = delete;

    // Case-insensitive. "zh" is 9 under product line 1 (Config::productLine) and 1 otherwise;
    // unknown codes give 1.
    static int toType(const QString& code);
    // Numbers without a code of their own (0, 17, 18, 20) and numbers outside 0..25 give "zh".
    static QString toCode(int number);
};

}  // namespace qd::framework
