#pragma once

#include "framework/data/api/base_api.h"
#include "models/studio/studio_records.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::models {

// Studio datasets; strict readers as AgentApi.
class DatasetApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<StudioDataset> addStudioDatasets(QString json);
    QCoro::Task<QList<StudioDataset>> queryStudioDatasetsByProject(qint64 projectId, int productLine);
    // The bare list address, without project and product line.
    QCoro::Task<QList<StudioDataset>> queryStudioDatasets();
    QCoro::Task<StudioDataset> queryStudioDataset(qint64 datasetId);
    // Whether a dataset code is taken. The code is percent-encoded as one path segment; "data"
    // must be a bool (null is a failure, not "free").
    QCoro::Task<bool> globalCodeExist(QString code);
};

}  // namespace qd::models
