#pragma once

#include "framework/core/record.h"
#include "framework/models/chat/chat_data.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace qd::framework {

// The payload of a model comparison run over the training net; reads and writes only its own
// keys and `contentType`.
struct CompareChatData : ChatData {
    qint64 tableId = -1;       // the dataset table
    qint64 targetNodeId = -1;  // the dataset node compared
    QString systemPrompt;
    double temperature = 0.0;  // 0 to 1
    QList<QString> models;

    CompareChatData() = default;
    CompareChatData(QList<QString> models, QString systemPrompt, qint64 tableId, qint64 targetNodeId,
                    double temperature);

    static const RecordSchema<CompareChatData>& schema();
    Json toJson() const override;
};

}  // namespace qd::framework
