#pragma once

#include <QList>
#include <QString>

namespace qd::framework {

// Enabled or disabled, as a status field of an edit form offers it.
class CommonStatus {
public:
    CommonStatus() = delete;

    struct Option {
        int value;
        QString label;
        bool operator==(const Option&) const = default;
    };

    // In this order: 0 "停用", 1 "正常".
    static QList<Option> getOptions();
};

}  // namespace qd::framework
