#pragma once

#include "framework/data/api/base_api.h"

#include <QList>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace qd::framework {
struct NavCategory;
struct ChatConfig;
}  // namespace qd::framework

namespace qd::models {

struct MerchantConfigData;
class NavFlowInfo;

// Configuration resources: the merchant configuration, navigation flows and categories, and the
// short chat configurations of a resource type. Every failure is recorded with onError and thrown
// on unchanged.
class ItemConfigApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The configuration of the merchant that runs application `appId` (asked at start-up).
    QCoro::Task<MerchantConfigData> queryAllMerchantConfig(qint64 appId);
    // The signed-in merchant's configuration.
    QCoro::Task<MerchantConfigData> queryMerchantConfig();
    // "data" is the flow as a JSON text.
    QCoro::Task<NavFlowInfo> queryNavJsonInfo(qint64 navId);
    QCoro::Task<QList<framework::NavCategory>> queryConfigResources(qint64 id);
    // The categories of resource set 1 in `language`.
    QCoro::Task<QList<framework::NavCategory>> queryConfigResourcesByLanguage(qint64 language);
    QCoro::Task<QList<framework::ChatConfig>> queryConfigResSimples(qint64 type);
};

}  // namespace qd::models
