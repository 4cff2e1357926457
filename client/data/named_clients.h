#pragma once

#include "framework/data/api/base_api.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace qd::framework {
struct CompareChatData;
template <class T>
struct PageResult;
}  // namespace qd::framework

namespace qd::models {
class CompareDatasetNodeData;
struct DwdGptCompletions;
}  // namespace qd::models

namespace qd::client {

// Clients and repositories the data layer registers as named services; their operations arrive
// with the screens that call them.

// The logged model completions of one dataset code, for the record comparison screen.
class TaggingApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // Pages of 9, every reviewer's, saved ones, newest first.
    QCoro::Task<framework::PageResult<models::DwdGptCompletions>> queryCompletions(QString code, qint64 current,
                                                                                 qint64 tableId, qint64 tableType);
};

// The comparison datasets of a flow and the chat payload of one of them.
class CompareApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<framework::CompareChatData> queryCompareData(qint64 jsonId, qint64 nodeId);
    QCoro::Task<QList<models::CompareDatasetNodeData>> queryCompareDatasets(qint64 jsonId);
};

class DialogApi {};
class WorkApi {};
class DigitalSolutionApi {};
class ItemRepository {};
class WorkRepository {};
class DialogRepository {};

}  // namespace qd::client
