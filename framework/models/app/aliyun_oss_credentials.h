#pragma once

#include "framework/core/record.h"

#include <QString>

namespace qd::framework {

// Temporary object-store credentials for one upload; every key is required. Held in memory only
// for that upload and never logged (so no debug output exists for it).
struct AliyunOssCredentials {
    QString securityToken;
    QString accessKeySecret;
    QString accessKeyId;
    QString expiration;

    static const RecordSchema<AliyunOssCredentials>& schema();

    bool operator==(const AliyunOssCredentials&) const = default;
};

}  // namespace qd::framework
