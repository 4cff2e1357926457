#include "models/api/item_config_api.h"

#include "framework/config/endpoints.h"
#include "framework/models/navigation/chat_config.h"
#include "framework/models/navigation/nav_category.h"
#include "models/api/api_call.h"
#include "models/engine/info/nav_flow_info.h"
#include "models/item/merchant_config_data.h"

namespace qd::models {

using framework::ChatConfig;
using framework::Endpoints;
using framework::Json;
using framework::NavCategory;

QCoro::Task<MerchantConfigData> ItemConfigApi::queryAllMerchantConfig(qint64 appId) {
    return decoded<MerchantConfigData>(
        dio(), dio()->post(Endpoints::queryAllMerchantConfig.url(), Json{{"appId", appId}}),
        &api::recordData<MerchantConfigData>);
}

QCoro::Task<MerchantConfigData> ItemConfigApi::queryMerchantConfig() {
    return decoded<MerchantConfigData>(dio(), dio()->get(Endpoints::queryMerchantConfig.url()),
                                       &api::recordData<MerchantConfigData>);
}

QCoro::Task<NavFlowInfo> ItemConfigApi::queryNavJsonInfo(qint64 navId) {
    return decoded<NavFlowInfo>(dio(), dio()->get(api::joinPath(Endpoints::queryNavJsonInfo.url(), {navId})),
                                &api::jsonTextRecord<NavFlowInfo>);
}

QCoro::Task<QList<NavCategory>> ItemConfigApi::queryConfigResources(qint64 id) {
    return decoded<QList<NavCategory>>(
        dio(), dio()->get(api::joinPath(Endpoints::queryConfigResources.url(), {id})),
        &api::listData<NavCategory>);
}

QCoro::Task<QList<NavCategory>> ItemConfigApi::queryConfigResourcesByLanguage(qint64 language) {
    return decoded<QList<NavCategory>>(
        dio(), dio()->get(api::joinPath(Endpoints::queryConfigResources.url(), {qint64(1), language})),
        &api::listData<NavCategory>);
}

QCoro::Task<QList<ChatConfig>> ItemConfigApi::queryConfigResSimples(qint64 type) {
    return decoded<QList<ChatConfig>>(
        dio(), dio()->get(api::joinPath(Endpoints::queryConfigResSimples.url(), {type})),
        &api::listData<ChatConfig>);
}

}  // namespace qd::models
