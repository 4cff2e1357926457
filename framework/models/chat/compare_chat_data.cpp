#include "framework/models/chat/compare_chat_data.h"

#include <utility>

namespace qd::framework {

CompareChatData::CompareChatData(QList<QString> models, QString systemPrompt, qint64 tableId,
                                 qint64 targetNodeId, double temperature)
    : tableId(tableId),
      targetNodeId(targetNodeId),
      systemPrompt(std::move(systemPrompt)),
      temperature(temperature),
      models(std::move(models)) {}

const RecordSchema<CompareChatData>& CompareChatData::schema() {
    using R = CompareChatData;
    static const RecordSchema<R> s{
        field<R>("contentType", &R::contentType),
        field<R>("tableId", &R::tableId, Required),
        field<R>("targetNodeId", &R::targetNodeId, Required),
        field<R>("systemPrompt", &R::systemPrompt, Required),
        field<R>("temperature", &R::temperature, Required),
        field<R>("models", &R::models, Required),
    };
    return s;
}

Json CompareChatData::toJson() const {
    return schema().write(*this);
}

}  // namespace qd::framework
