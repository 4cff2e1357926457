#pragma once

#include "framework/data/api/base_api.h"
#include "models/engine/info/chat_node_info.h"
#include "models/studio/studio_records.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::models {

// Studio templates and the flow nodes of a template; strict readers as AgentApi.
class TemplateApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<StudioTemplate> addStudioTemplate(QString json);
    QCoro::Task<QList<StudioTemplate>> queryStudioTemplatesByProject(qint64 projectId, int productLine);
    QCoro::Task<QList<StudioTemplate>> queryStudioTemplatesByType(qint64 projectId, int productLine,
                                                                  int type);
    QCoro::Task<StudioTemplate> queryStudioTemplate(qint64 templateId);
    QCoro::Task<QList<ChatNodeInfo>> queryStudioTemplateNodes(qint64 templateId);
    // The nodes travel as one JSON text under "nodes".
    QCoro::Task<QList<ChatNodeInfo>> updateStudioTemplateNodes(qint64 templateId, QList<ChatNodeInfo> nodes);
    QCoro::Task<StudioTemplate> updateStudioTemplateStatus(qint64 templateId, int status);

    // The node list of a reply: the array itself, or a text holding it as JSON (read through the
    // depth-capped parse); elements must be objects. Throws JsonError otherwise.
    static QList<ChatNodeInfo> nodesOf(const framework::Json& data);
};

}  // namespace qd::models
