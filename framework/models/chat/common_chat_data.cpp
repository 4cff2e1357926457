#include "framework/models/chat/common_chat_data.h"

namespace qd::framework {

CommonChatData::CommonChatData(const Fields& fields) {
    groupId = fields.groupId;
    nodeId = fields.nodeId;
    parentId = fields.parentId;
    productLine = fields.productLine;
    revertId = fields.revertId;
    revertNodeId = fields.revertNodeId;
    revertType = fields.revertType;
    targetId = fields.targetId;
    params = fields.params;
    twinId = fields.twinId;
}

const RecordSchema<CommonChatData>& CommonChatData::schema() {
    using R = CommonChatData;
    static const RecordSchema<R> s{
        field<R>("nodeId", &R::nodeId),
        field<R>("contentType", &R::contentType),
        field<R>("productLine", &R::productLine),
        field<R>("groupId", &R::groupId),
        field<R>("taskId", &R::taskId),
        field<R>("parentId", &R::parentId),
        field<R>("targetId", &R::targetId),
        field<R>("twinId", &R::twinId),
        field<R>("revertId", &R::revertId),
        field<R>("revertType", &R::revertType),
        field<R>("revertNodeId", &R::revertNodeId),
        field<R>("journeyId", &R::journeyId),
        field<R>("dataId", &R::dataId),
        field<R>("widgetId", &R::widgetId),
        field<R>("language", &R::language),
        field<R>("params", &R::params),
    };
    return s;
}

Json CommonChatData::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::framework
