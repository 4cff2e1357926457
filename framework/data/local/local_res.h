#pragma once

#include <QString>

#include <optional>

namespace qd::framework {

class SqliteRow;

// A locally captured resource (picture or recording) waiting for upload, as stored in "res_v1.db".
struct LocalRes {
    std::optional<qint64> id;
    std::optional<qint64> objectId;  // the subject id
    std::optional<qint64> dataId;    // the collection record id
    std::optional<QString> path;
    std::optional<QString> title;
    std::optional<QString> content;
    std::optional<int> type;  // the recorder writes 2 for audio, 7 for a picture
    std::optional<int> stat;
    std::optional<qint64> size;
    std::optional<qint64> date;  // creation time, milliseconds since the epoch
    std::optional<int> status;   // 1 when created, then the server's upload status

    static LocalRes fromRow(const SqliteRow& row);

    friend bool operator==(const LocalRes&, const LocalRes&) = default;
};

}  // namespace qd::framework
