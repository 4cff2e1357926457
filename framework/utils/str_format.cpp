#include "framework/utils/str_format.h"

#include <cmath>

namespace qd::framework {

namespace {

QString rounded(double value) {
    return QString::number(std::llround(value));
}

QString twoDecimals(double value) {
    return QString::number(value, 'f', 2);
}

}  // namespace

QString StrFormat::formatSize(qint64 bytes) {
    const double megabytes = bytes / 1024.0 / 1024.0;
    if (megabytes / 1024.0 >= 1) {
        return rounded(megabytes / 1024.0) + QStringLiteral("GB") + rounded(megabytes) + QStringLiteral("MB");
    }
    if (megabytes >= 1) {
        return rounded(megabytes) + QStringLiteral("MB");
    }
    return rounded(bytes / 1024.0) + QStringLiteral("KB");
}

QString StrFormat::formatSeconds(qint64 seconds) {
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    if (hours > 0) {
        return QString::number(hours) + QStringLiteral("时") + QString::number(minutes) +
               QStringLiteral("分");
    }
    if (minutes > 0) {
        return QString::number(minutes) + QStringLiteral("分");
    }
    return QString::number(seconds % 60) + QStringLiteral("秒");
}

QString formatBytes(qint64 bytes) {
    if (bytes < 1024) {
        return QString::number(bytes) + QStringLiteral(" B");
    }
    const double kilobytes = bytes / 1024.0;
    if (kilobytes < 1024) {
        return twoDecimals(kilobytes) + QStringLiteral(" KB");
    }
    const double megabytes = kilobytes / 1024.0;
    if (megabytes < 1024) {
        return twoDecimals(megabytes) + QStringLiteral(" MB");
    }
    return twoDecimals(megabytes / 1024.0) + QStringLiteral(" GB");
}

}  // namespace qd::framework
