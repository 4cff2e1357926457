#pragma once

#include "framework/data/api/base_api.h"
#include "models/item/library_vo.h"

#include <QList>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace qd::models {

struct ResourceInfo;
enum class ResType;
enum class ResSubTypes;

// The resource library: media resources by type and sub-type, questionnaire and tool
// configurations by language. Replies are read leniently: a "data" of the wrong shape gives an
// empty list, and entries that are not objects are skipped; only transport and envelope failures
// are recorded with onError and thrown on. The lists are complete when returned: callers copy
// before changing them.
class LibraryApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // queryResourcesByCode with the codes of the sub-type and the type.
    QCoro::Task<QList<ResourceInfo>> queryResources(ResSubTypes subtype, ResType type);
    QCoro::Task<QList<ResourceInfo>> queryResourcesByCode(qint64 subtypeCode, qint64 typeCode);
    QCoro::Task<QList<QuizConfig>> queryQuizConfigResource(qint64 language);
    QCoro::Task<QList<ToolsConfig>> queryToolsResource(qint64 language);
};

// The lenient list readings of the library replies: a value that is not a list gives an empty
// list, elements that are not objects are skipped, the others are read in order.
QList<ResourceInfo> libraryResourceList(const framework::Json& value);
template <class T = LibraryRawVo>
QList<T> libraryVoList(const framework::Json& value) {
    QList<T> list;
    if (value.is_array()) {
        for (const framework::Json& element : value) {
            if (element.is_object()) {
                list.append(T::fromJson(element));
            }
        }
    }
    return list;
}

}  // namespace qd::models
