#pragma once

#include "models/engine/info/chat_flow_info.h"
#include "models/messages/message_body.h"
#include "models/nodes/agent_node_data.h"
#include "models/nodes/control_node_data.h"

#include <memory>
#include <tuple>

// The start card of a flow and the document, video and audio cards.
namespace qd::models {

// The first card of a flow; `flowInfo`, when present, is the graph the local engine may walk
// (shared with the engine built on it).
class StartMessage : public Message<StartMessage, 118> {
public:
    StartNodeData info;
    std::shared_ptr<ChatFlowInfo> flowInfo;

    static const framework::RecordSchema<StartMessage>& schema();
};

// Document, video and audio cards: no code; "nodeId" is their own, required key.
template <class D, class Info>
class MediaCardMessage : public Message<D, kNoTypeCode> {
public:
    qint64 mode = 0;
    Info info;
};

class PdfInfoMessage : public MediaCardMessage<PdfInfoMessage, PdfInfoData> {
public:
    static const framework::RecordSchema<PdfInfoMessage>& schema();
};

class VideoInfoMessage : public MediaCardMessage<VideoInfoMessage, VideoInfoData> {
public:
    static const framework::RecordSchema<VideoInfoMessage>& schema();
    auto props() const {
        return std::make_tuple(author, timestamp, id, sendObj, mode, nodeId, info.toJson());
    }
};

class AudioInfoMessage : public MediaCardMessage<AudioInfoMessage, AudioInfoData> {
public:
    static const framework::RecordSchema<AudioInfoMessage>& schema();
};

}  // namespace qd::models
