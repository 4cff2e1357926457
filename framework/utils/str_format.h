#pragma once

#include <QString>

namespace qd::framework {

// Size and duration texts of the file and recording views.
struct StrFormat {
    // "3GB3072MB", "12MB", "512KB": whole figures rounded half away from zero. At 1 GB and more the
    // MB figure is the whole size in MB.
    static QString formatSize(qint64 bytes);
    // "1时1分", "1分", "59秒": the largest unit present, seconds only below a minute.
    static QString formatSeconds(qint64 seconds);
};

// "1023 B", "1.50 KB", "2.00 MB", "1.25 GB": two decimals from KB on.
QString formatBytes(qint64 bytes);

}  // namespace qd::framework
