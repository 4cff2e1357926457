#include "models/api/template_api.h"

#include "framework/config/endpoints.h"
#include "framework/core/json_parse.h"
#include "framework/core/json_path.h"
#include "models/api/reply_shapes.h"

namespace qd::models {

using api_support::recordOf;
using api_support::withSegments;
using framework::Endpoints;
using framework::Json;

QList<ChatNodeInfo> TemplateApi::nodesOf(const Json& data) {
    if (data.is_string()) {
        framework::JsonParseFailure failure;
        const Json list = framework::parseJson(data.get_ref<const std::string&>(), &failure);
        if (list.is_discarded()) {
            framework::JsonPath().fail(QStringLiteral("holds no JSON list (%1)").arg(failure.describe()));
        }
        return recordOf<QList<ChatNodeInfo>>(list);
    }
    return recordOf<QList<ChatNodeInfo>>(data);
}

QCoro::Task<StudioTemplate> TemplateApi::addStudioTemplate(QString json) {
    return decoded<StudioTemplate>(dio(), dio()->post(Endpoints::addStudioTemplate.url(), std::move(json)),
                                   &recordOf<StudioTemplate>);
}

QCoro::Task<QList<StudioTemplate>> TemplateApi::queryStudioTemplatesByProject(qint64 projectId,
                                                                              int productLine) {
    return decoded<QList<StudioTemplate>>(
        dio(), dio()->get(withSegments(Endpoints::queryStudioTemplates, {projectId, productLine})),
        &recordOf<QList<StudioTemplate>>);
}

QCoro::Task<QList<StudioTemplate>> TemplateApi::queryStudioTemplatesByType(qint64 projectId, int productLine,
                                                                           int type) {
    const Json body{{"projectId", projectId}, {"productLine", productLine}, {"type", type}};
    return decoded<QList<StudioTemplate>>(dio(),
                                          dio()->post(Endpoints::queryStudioTemplatesByType.url(), body),
                                          &recordOf<QList<StudioTemplate>>);
}

QCoro::Task<StudioTemplate> TemplateApi::queryStudioTemplate(qint64 templateId) {
    return decoded<StudioTemplate>(dio(),
                                   dio()->get(withSegments(Endpoints::queryStudioTemplate, {templateId})),
                                   &recordOf<StudioTemplate>);
}

QCoro::Task<QList<ChatNodeInfo>> TemplateApi::queryStudioTemplateNodes(qint64 templateId) {
    return decoded<QList<ChatNodeInfo>>(
        dio(), dio()->get(withSegments(Endpoints::queryStudioTemplateNodes, {templateId})), &nodesOf);
}

QCoro::Task<QList<ChatNodeInfo>> TemplateApi::updateStudioTemplateNodes(qint64 templateId,
                                                                        QList<ChatNodeInfo> nodes) {
    const Json body{{"templateId", templateId}, {"nodes", framework::toJson(nodes).dump()}};
    return decoded<QList<ChatNodeInfo>>(dio(), dio()->post(Endpoints::updateStudioTemplateNodes.url(), body),
                                        &nodesOf);
}

QCoro::Task<StudioTemplate> TemplateApi::updateStudioTemplateStatus(qint64 templateId, int status) {
    return decoded<StudioTemplate>(
        dio(), dio()->put(withSegments(Endpoints::updateStudioTemplateStatus, {templateId, status})),
        &recordOf<StudioTemplate>);
}

}  // namespace qd::models
