#include "framework/models/app/aliyun_oss_credentials.h"

namespace qd::framework {

const RecordSchema<AliyunOssCredentials>& AliyunOssCredentials::schema() {
    static const RecordSchema<AliyunOssCredentials> s{
        field("securityToken", &AliyunOssCredentials::securityToken, Required),
        field("accessKeySecret", &AliyunOssCredentials::accessKeySecret, Required),
        field("accessKeyId", &AliyunOssCredentials::accessKeyId, Required),
        field("expiration", &AliyunOssCredentials::expiration, Required),
    };
    return s;
}

}  // namespace qd::framework
