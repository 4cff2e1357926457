#include "framework/data/api/app_api.h"

#include "framework/config/config.h"
#include "framework/config/endpoints.h"

namespace qd::framework {

namespace {

template <class T>
T readRecord(const Json& data) {
    return fromJson<T>(data);
}

}  // namespace

QCoro::Task<CheckUpdate> AppApi::checkUpgrade() {
    const Json body = {
        {"versionCode", Config::versionCode},
        {"appCode", toJson(Config::appCode)},
        {"platform", 3},
    };
    return decoded<CheckUpdate>(dio(), dio()->post(Endpoints::checkUpgrade.url(), body),
                                &readRecord<CheckUpdate>);
}

QCoro::Task<QString> AppApi::getOssFilePath(QString url) {
    return decoded<QString>(dio(), dio()->post(Endpoints::getOssFilePath.url(), std::move(url)),
                            &readRecord<QString>);
}

}  // namespace qd::framework
