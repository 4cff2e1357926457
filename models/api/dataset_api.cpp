#include "models/api/dataset_api.h"

#include "framework/config/endpoints.h"
#include "models/api/reply_shapes.h"

namespace qd::models {

using api_support::recordOf;
using api_support::withSegments;
using framework::Endpoints;

namespace {

bool strictBool(const framework::Json& data) {
    if (!data.is_boolean()) {
        framework::JsonPath().failType("a bool", data);
    }
    return data.get<bool>();
}

}  // namespace

QCoro::Task<StudioDataset> DatasetApi::addStudioDatasets(QString json) {
    return decoded<StudioDataset>(dio(), dio()->post(Endpoints::addStudioDataset.url(), std::move(json)),
                                  &recordOf<StudioDataset>);
}

QCoro::Task<QList<StudioDataset>> DatasetApi::queryStudioDatasetsByProject(qint64 projectId,
                                                                           int productLine) {
    return decoded<QList<StudioDataset>>(
        dio(), dio()->get(withSegments(Endpoints::queryStudioDatasets, {projectId, productLine})),
        &recordOf<QList<StudioDataset>>);
}

QCoro::Task<QList<StudioDataset>> DatasetApi::queryStudioDatasets() {
    return decoded<QList<StudioDataset>>(dio(), dio()->get(Endpoints::queryStudioDatasets.url()),
                                         &recordOf<QList<StudioDataset>>);
}

QCoro::Task<StudioDataset> DatasetApi::queryStudioDataset(qint64 datasetId) {
    return decoded<StudioDataset>(dio(), dio()->get(withSegments(Endpoints::queryStudioDataset, {datasetId})),
                                  &recordOf<StudioDataset>);
}

QCoro::Task<bool> DatasetApi::globalCodeExist(QString code) {
    return decoded<bool>(dio(),
                         dio()->get(Endpoints::globalCodeExist.url() + u'/' + api_support::pathSegment(code)),
                         &strictBool);
}

}  // namespace qd::models
