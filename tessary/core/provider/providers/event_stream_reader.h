#pragma once

#include "framework/core/json.h"
#include "tessary/core/provider/chat_stream.h"
#include "tessary/core/provider/providers/event_stream_framer.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qd::tessary {

// What a member does with event data that decodes to JSON other than an object.
enum class NonObjectData {
    // Skipped without a log; undecodable data is logged with the parse error only.
    Plain,
    // A JSON text (a chunk encoded twice) is decoded once more and yielded when it holds an
    // object; everything else is logged and skipped.
    Tolerant,
};

// The chunk a member yields after "[DONE]".
enum class StreamEndChunk {
    Stop,       // BaseProvider::stopChunk()
    EndMarker,  // BaseProvider::endMarkerChunk()
};

struct EventStreamSettings {
    NonObjectData nonObjectData = NonObjectData::Plain;
    StreamEndChunk endChunk = StreamEndChunk::Stop;
    // Logged at debug level on "[DONE]" ("✅ Stream completed").
    QString completionText;
};

// Reads a member's event-stream body into chunks: every event whose data is a JSON object
// becomes one chunk, passed on unchanged (also one holding an "error" object); data "[DONE]"
// ends the reading with the member's end chunk. Bad data is logged and skipped, never raised.
// Logs name sizes and parse positions only, never the data itself.
class EventStreamReader {
public:
    // `limits`: the largest line and event held; past them the reading fails (EventStreamLimitError).
    explicit EventStreamReader(EventStreamSettings settings, EventStreamLimits limits = {});

    void append(const QByteArray& piece);
    void finish();

    // The next chunk, or nothing when more input is needed or the reading has ended. Throws
    // EventStreamError when the body is not valid UTF-8, EventStreamLimitError past the limits.
    std::optional<Chunk> next();
    // "[DONE]" has been read; nothing follows.
    bool done() const { return done_; }

private:
    std::optional<Chunk> decode(std::string_view data) const;
    std::optional<Chunk> decodeNonObject(framework::Json value) const;

    EventStreamSettings settings_;
    EventStreamFramer framer_;
    bool done_ = false;
};

// The chunks of a member's streamed body. Starts reading when the consumer does; a failure of
// the body (time-out, broken connection, malformed UTF-8) ends the stream with that failure;
// destroying the stream destroys the body stream too. The body ending without "[DONE]" ends the
// stream without an end chunk.
ChunkStream readEventStream(ByteStream body, EventStreamSettings settings, EventStreamLimits limits = {});

}  // namespace qd::tessary
