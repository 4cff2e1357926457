#pragma once

#include "framework/core/json.h"

#include <QByteArray>

#include <qcoro/qcoroasyncgenerator.h>

// Streams of a model call. Both are lazy: nothing happens before the consumer awaits begin(), the
// producer pauses while the consumer holds an element, and destroying the stream stops it. A
// failure reaches the consumer from begin() or from awaiting ++it.

namespace qd::tessary {

// One element of a streamed answer: a JSON object in the chunk form of the OpenAI-compatible
// chat-completion stream ("choices"[0] with "delta" and "finish_reason", "usage").
using Chunk = framework::Json;
using ChunkStream = QCoro::AsyncGenerator<Chunk>;

// A response body as it arrives, in pieces of any size.
using ByteStream = QCoro::AsyncGenerator<QByteArray>;

}  // namespace qd::tessary
