#pragma once

#include "framework/data/api/base_api.h"
#include "framework/models/navigation/nav_content_node_data.h"
#include "framework/models/navigation/studio_resource.h"

#include <QList>

#include <qcoro/qcorotask.h>

namespace qd::models {

// The content resources bound to a studio agent; strict readers as AgentApi.
class ResourceApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<QList<framework::StudioResource>> queryStudioResources(qint64 agentId);
    // Binds `item` to the agent with `status`. An item without a table type fails (recorded and
    // rethrown) before anything is sent.
    QCoro::Task<framework::StudioResource> updateStudioResource(qint64 agentId, int status,
                                                                framework::NavContentNodeData item);
    // GET ".../updateStudioResource/<id>/0": the backend's own state-changing GET.
    QCoro::Task<framework::StudioResource> updateStudioResourceStatus(qint64 id);

    // "agentId", "status", "jsonId", "flowType", "contentType", "text", "intro", "img", "minutes",
    // "stars". Throws JsonError when the item has no table type.
    static framework::Json resourceBody(qint64 agentId, int status,
                                        const framework::NavContentNodeData& item);
};

}  // namespace qd::models
