#include "framework/models/navigation/nav_category_extend_data.h"

namespace qd::framework {

const RecordSchema<NavExtendFileData>& NavExtendFileData::schema() {
    static const RecordSchema<NavExtendFileData> s{
        field("type", &NavExtendFileData::type, Required),
        field("url", &NavExtendFileData::url, Required),
        field("name", &NavExtendFileData::name, Required),
        field("isDownloadable", &NavExtendFileData::isDownloadable, Required),
    };
    return s;
}

const RecordSchema<NavCategoryExtendData>& NavCategoryExtendData::schema() {
    static const RecordSchema<NavCategoryExtendData> s{
        field("nodeId", &NavCategoryExtendData::nodeId, Required),
        field("nodeType", &NavCategoryExtendData::nodeType, Required),
        field("text", &NavCategoryExtendData::text, Required),
        field("img", &NavCategoryExtendData::img, Required),
        field("intro", &NavCategoryExtendData::intro),
        field("stars", &NavCategoryExtendData::stars),
        field("files", &NavCategoryExtendData::files),
        field("memory", &NavCategoryExtendData::memory),
        field("jsonId", &NavCategoryExtendData::jsonId),
        field("tableType", &NavCategoryExtendData::tableType),
        field("contentType", &NavCategoryExtendData::contentType),
        field("modeType", &NavCategoryExtendData::modeType),
        field("flowType", &NavCategoryExtendData::flowType),
    };
    return s;
}

}  // namespace qd::framework
