#include "models/api/library_api.h"

#include "framework/config/endpoints.h"
#include "models/media/resource_info.h"

namespace qd::models {

using framework::Endpoints;
using framework::Json;

QList<ResourceInfo> libraryResourceList(const Json& value) {
    QList<ResourceInfo> list;
    if (value.is_array()) {
        for (const Json& element : value) {
            // JSON object keys are texts already; the reader takes the map as it is.
            if (element.is_object()) {
                list.append(ResourceInfo::fromJson(element));
            }
        }
    }
    return list;
}

QCoro::Task<QList<ResourceInfo>> LibraryApi::queryResources(ResSubTypes subtype, ResType type) {
    // No guard of its own: the delegate records a failure once.
    return queryResourcesByCode(ResSubTypesInfo::code(subtype), ResTypeInfo::code(type));
}

QCoro::Task<QList<ResourceInfo>> LibraryApi::queryResourcesByCode(qint64 subtypeCode, qint64 typeCode) {
    return decoded<QList<ResourceInfo>>(
        dio(), dio()->get(Endpoints::libraryQueryResources(int(typeCode), int(subtypeCode))),
        &libraryResourceList);
}

QCoro::Task<QList<QuizConfig>> LibraryApi::queryQuizConfigResource(qint64 language) {
    return decoded<QList<QuizConfig>>(dio(), dio()->get(Endpoints::libraryQueryQuizConfigResource(language)),
                                      &libraryVoList<QuizConfig>);
}

QCoro::Task<QList<ToolsConfig>> LibraryApi::queryToolsResource(qint64 language) {
    return decoded<QList<ToolsConfig>>(dio(), dio()->get(Endpoints::libraryQueryToolsResource(language)),
                                       &libraryVoList<ToolsConfig>);
}

}  // namespace qd::models
