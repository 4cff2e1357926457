#pragma once

#include <QString>
#include <QStringList>

namespace qd::framework {

// The sections of a clinical or counselling record, keyed by their JSON property names.
class RecordProp {
public:
    RecordProp() = delete;

    // The section title of `key` (compared exactly); "Unknown" for any other key.
    static QString toName(const QString& key);
    // Display order of generated record sections: a new list of 34 titles at each call.
    static QStringList orderList();
};

}  // namespace qd::framework
