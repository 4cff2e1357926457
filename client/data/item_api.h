#pragma once

#include "framework/data/api/base_api.h"

#include <QList>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace qd::models {
struct SimpleConfig;
}

namespace qd::client {

// The item client of the client data layer: the option lists of navigation flows.
class ItemApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // GET "/item/queryNavSimpleList/<navType>": 11 the subjects' self-assessment flows, 12 the
    // researchers' rating flows.
    QCoro::Task<QList<models::SimpleConfig>> queryNavSimpleList(qint64 navType);
};

}  // namespace qd::client
