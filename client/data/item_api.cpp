#include "client/data/item_api.h"

#include "framework/config/endpoints.h"
#include "models/api/api_call.h"
#include "models/item/item_records.h"

namespace qd::client {

QCoro::Task<QList<models::SimpleConfig>> ItemApi::queryNavSimpleList(qint64 navType) {
    return decoded<QList<models::SimpleConfig>>(
        dio(), dio()->get(models::api::joinPath(framework::Endpoints::queryNavSimpleList.url(), {navType})),
        &models::api::listData<models::SimpleConfig>);
}

}  // namespace qd::client
