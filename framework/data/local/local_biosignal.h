#pragma once

#include <QString>

#include <optional>

namespace qd::framework {

class SqliteRow;

// One recording session of the biosignal device, as stored in "local_biosignal_v2.db".
struct LocalBiosignal {
    std::optional<qint64> id;
    std::optional<QString> uuid;
    std::optional<qint64> twinId;  // the subject's user id
    std::optional<qint64> dataId;  // the subject id
    std::optional<QString> code;   // the subject number
    std::optional<QString> path;   // the session directory
    std::optional<QString> title;
    std::optional<QString> merchant;
    std::optional<qint64> date;  // creation time, milliseconds since the epoch
    std::optional<int> status;   // 1 when inserted, 4 once uploaded

    static LocalBiosignal fromRow(const SqliteRow& row);

    // "/" without a date; otherwise the local time as "yyyy/MM/dd HH:mm".
    QString dateStr() const;
    // The last component of the path up to its first "."; without a path, the current local time
    // as "yyyyMMddHHmmss".
    QString sessionName() const;

    friend bool operator==(const LocalBiosignal&, const LocalBiosignal&) = default;
};

}  // namespace qd::framework
