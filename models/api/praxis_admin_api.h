#pragma once

#include "framework/data/api/base_api.h"
#include "models/praxis/praxis_resource.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::models {

// Administration of praxis resources: send a draft for synchronisation, ask for the receipt of an
// earlier one, list resources. Replies pass decodePraxisResponse; a reply or "data" of the wrong
// shape throws PraxisFormatError. Every failure is recorded and rethrown unchanged.
class PraxisAdminApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<framework::Json> syncPraxisResourceDraft(framework::Json body);
    // The client request id is one percent-encoded path segment.
    QCoro::Task<framework::Json> queryPraxisResourceSyncReceipt(QString libraryId, QString clientRequestId);
    // "data" as a list, or an object's "records" list; anything else no resources. Each record is
    // completed (version, payload, statuses, update time) and read by PraxisResource::fromJson.
    QCoro::Task<QList<PraxisResource>> queryPraxisResources(framework::Json body);

    static QList<PraxisResource> resourcesOf(const framework::Json& data);
};

// Registered for the praxis pages; it has no calls of its own.
class PraxisApi {};

}  // namespace qd::models
