#pragma once

#include "framework/data/api/base_api.h"
#include "models/kivo/kivo_activity.h"
#include "models/kivo/kivo_profile.h"
#include "models/kivo/kivo_server_records.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::models {

// The assistant workspaces of an account on the backend: profiles, configurations, memory topics,
// the activity journal and the dream runs. Profiles and activities travel in a server form of
// their own (integer ids, domains as one JSON text, status 0 for enabled).
//
// Replies are read leniently: a single record whose "data" is not an object gives null, a list
// whose "data" is not an array gives an empty list (elements other than objects are dropped).
// Every failure is recorded and rethrown, with one answer that is not a failure: when the backend
// has no record (code 200 without data) the configuration query and the dream push and pull give
// null, so a network or server failure is never taken for "nothing in the cloud".
class KivoApi : public framework::BaseAPI {
public:
    explicit KivoApi(std::shared_ptr<framework::DioClient> dio, const framework::Clock* clock = nullptr);

    QCoro::Task<std::optional<KivoConfigEntity>> saveKivoConfig(KivoConfigEntity entity);
    QCoro::Task<std::optional<KivoConfigEntity>> queryKivoConfig(qint64 kivoId);
    QCoro::Task<std::optional<KivoProfile>> saveKivoProfile(KivoProfile profile);
    // `product` defaults to the configured product line.
    QCoro::Task<QList<KivoProfile>> queryKivoProfileList(qint64 userId,
                                                         std::optional<int> product = std::nullopt);
    QCoro::Task<std::optional<KivoMemoryEntity>> saveKivoMemory(KivoMemoryEntity entity);
    QCoro::Task<QList<KivoMemoryEntity>> queryKivoMemoryList(qint64 kivoId);
    QCoro::Task<std::optional<KivoActivity>> saveKivoActivity(KivoActivity activity);
    // Activities since `sinceTs` (milliseconds since the epoch).
    QCoro::Task<QList<KivoActivity>> queryKivoActivityList(qint64 kivoId, qint64 sinceTs);
    QCoro::Task<std::optional<KivoDreamSyncPullResult>> pullKivoDreamSync(KivoDreamSyncPullRequest request);
    QCoro::Task<std::optional<KivoDreamSyncPushResult>> pushKivoDreamSync(KivoDreamSyncPushRequest request);

    // The server forms. `nowMs` stands in for missing times.
    static KivoProfile profileFromServer(const framework::Json& map, qint64 nowMs);
    static framework::Json profileToServer(const KivoProfile& profile);
    static KivoActivity activityFromServer(const framework::Json& map, qint64 nowMs);
    static framework::Json activityToServer(const KivoActivity& activity);
    // A list of texts, or a text holding a JSON list; anything else no domains.
    static QList<QString> parseDomains(const framework::Json& value);

private:
    const framework::Clock& clock_;
};

}  // namespace qd::models
