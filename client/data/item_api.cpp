#include "client/data/item_api.h"

#include "framework/config/endpoints.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/models/app/aliyun_oss_credentials.h"
#include "models/api/api_call.h"
#include "models/api/reply_shapes.h"
#include "models/item/item_records.h"

namespace qd::client {

namespace {

framework::AliyunOssCredentials credentialsOf(const framework::Json& data) {
    const QString text = models::api::textData(data);
    framework::JsonParseFailure failure;
    const framework::Json decoded = framework::parseJson(QByteArrayView(text.toUtf8()), &failure);
    if (decoded.is_discarded()) {
        // The parser's description quotes the text around the fault: not for a log.
        throw framework::Error(QStringLiteral("FormatException: the storage credentials are not valid JSON"));
    }
    if (!decoded.is_object()) {
        framework::JsonPath().failType("an object", decoded);
    }
    return framework::fromJson<framework::AliyunOssCredentials>(decoded);
}

}  // namespace

QCoro::Task<QList<models::SimpleConfig>> ItemApi::queryNavSimpleList(qint64 navType) {
    return decoded<QList<models::SimpleConfig>>(
        dio(), dio()->get(models::api::joinPath(framework::Endpoints::queryNavSimpleList.url(), {navType})),
        &models::api::listData<models::SimpleConfig>);
}

QCoro::Task<std::optional<framework::AliyunOssCredentials>> ItemApi::getOssToken() {
    return models::api_support::decodedOrNone<framework::AliyunOssCredentials>(
        dio(), dio()->post(framework::Endpoints::getOssToken.url(), framework::Json::object()), &credentialsOf);
}

}  // namespace qd::client
