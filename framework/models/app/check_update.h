#pragma once

#include "framework/core/record.h"

#include <QString>
#include <QtGlobal>

namespace qd::framework {

// Reply of the upgrade check; every key is required.
struct CheckUpdate {
    int code = 0;  // result code of the check
    QString msg;
    int updateStatus = 0;  // release status of the offered build; 1 offers it
    int versionCode = 0;
    QString versionName;
    QString modifyContent;  // release notes
    QString uploadTime;
    qint64 size = 0;  // package size
    QString md5;      // digest of the package
    QString downloadUrl;

    static const RecordSchema<CheckUpdate>& schema();

    bool operator==(const CheckUpdate&) const = default;
};

}  // namespace qd::framework
