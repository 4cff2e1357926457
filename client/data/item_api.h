#pragma once

#include "framework/data/api/base_api.h"

#include <QList>
#include <QtGlobal>

#include <optional>

#include <qcoro/qcorotask.h>

namespace qd::framework {
struct AliyunOssCredentials;
}

namespace qd::models {
struct SimpleConfig;
}

namespace qd::client {

// The item client of the client data layer: the option lists of navigation flows and the
// temporary object-storage credentials of recording uploads.
class ItemApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // GET "/item/queryNavSimpleList/<navType>": 11 the subjects' self-assessment flows, 12 the
    // researchers' rating flows.
    QCoro::Task<QList<models::SimpleConfig>> queryNavSimpleList(qint64 navType);
    // "data" is a JSON text holding the credentials object; null gives none. A failure names only
    // the shape that was wrong, never the text, so the credentials reach no log.
    QCoro::Task<std::optional<framework::AliyunOssCredentials>> getOssToken();
};

}  // namespace qd::client
