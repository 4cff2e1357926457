#include "framework/models/navigation/content_item_data.h"

namespace qd::framework {

const RecordSchema<ContentItemData>& ContentItemData::schema() {
    static const RecordSchema<ContentItemData> s{
        field("text", &ContentItemData::text, Required), field("img", &ContentItemData::img, Required),
        field("intro", &ContentItemData::intro),         field("recReason", &ContentItemData::recReason),
        field("jsonId", &ContentItemData::jsonId),       field("tableType", &ContentItemData::tableType),
        field("flowType", &ContentItemData::flowType),   field("contentType", &ContentItemData::contentType),
        field("modeType", &ContentItemData::modeType),   field("minutes", &ContentItemData::minutes),
        field("stars", &ContentItemData::stars),
    };
    return s;
}

QString ContentItemData::description() const {
    if (recReason && !recReason->isEmpty()) {
        return *recReason;
    }
    if (intro && !intro->isEmpty()) {
        return *intro;
    }
    return QString();
}

}  // namespace qd::framework
