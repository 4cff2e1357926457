#pragma once

#include "framework/core/errors.h"
#include "tessary/core/provider/providers/event_stream_limits.h"
#include "tessary/core/provider/providers/utf8_line_scanner.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qd::tessary {

// The body of an event stream is not valid UTF-8.
class EventStreamError : public framework::Error {
public:
    using framework::Error::Error;
};

// The body of an event stream sent a line or an event past its limit; the message names the limit.
class EventStreamLimitError : public EventStreamError {
public:
    using EventStreamError::EventStreamError;
};

// Splits a server-sent-event body into events and hands out the data of each. Lines end at LF,
// CR LF or a lone CR and are trimmed; a "data:" line (one blank after the colon is optional and
// dropped) adds its value to the current event, several such lines joined by a line feed; a
// blank line ends the event. Other fields ("event:", "id:", "retry:") and comments are skipped.
// When the body ends, a last line without a line break and a last event without a blank line
// still count.
//
// The body may arrive in pieces cut anywhere, inside a UTF-8 sequence or between CR and LF: the
// events come out exactly as from the whole body. Events are framed only as next() asks for them.
//
// A line longer than the limits' line size, or an event whose data grows past their event size,
// is refused with EventStreamLimitError as soon as it is seen, however it is cut into pieces;
// so no more than a line is ever held, whatever the peer sends.
class EventStreamFramer {
public:
    explicit EventStreamFramer(EventStreamLimits limits = {}) : limits_(limits) {}

    // Adds the next piece of the body.
    void append(const QByteArray& piece);
    // The body has ended.
    void finish();

    // The data of the next complete event, or nothing when more input is needed (or, after
    // finish(), when the body is used up). The view stays valid until the next call.
    // Throws EventStreamError for a line that is not valid UTF-8, EventStreamLimitError for a line
    // or an event past the limits.
    std::optional<std::string_view> next();

private:
    // Handles one whole, well-formed line that stays where it is until the next append() or
    // the next joined line; true when it ends an event that has data.
    bool takeLine(std::string_view line);
    // Adds the value of a data line to the event.
    bool takeData(std::string_view value);
    // Copies pending event data that still points into the piece or the joined line.
    void keepPendingData();
    std::string_view dispatch();
    // Throws EventStreamLimitError when a line of `size` bytes is too long.
    void checkLine(std::size_t size) const;

    EventStreamLimits limits_;
    QByteArray piece_;
    qsizetype pos_ = 0;
    // Each piece is checked for UTF-8 and its line ends found in one pass when it arrives; the
    // lines of a piece with a bad sequence are checked one by one, so that the events before
    // the bad line still come out.
    Utf8LineScanner scanner_;
    std::vector<std::uint32_t> lineEnds_;  // offsets of the CR and LF bytes of piece_, in order
    std::size_t nextEnd_ = 0;              // the first of them not yet passed
    bool pieceValid_ = true;
    std::string partialLine_;   // the start of a line whose end has not arrived yet
    bool partialValid_ = true;  // all its bytes came from well-formed pieces
    // The last line put together from pieces; event data may point into it until the next one.
    std::string joinedLine_;
    bool skipLf_ = false;  // the last piece ended with CR, so a leading LF ends no line
    bool firstLine_ = true;
    bool finished_ = false;
    bool flushed_ = false;
    bool hasData_ = false;
    std::size_t eventSize_ = 0;  // bytes of the event's data so far
    // The event's data while it is one line (of the current piece or joinedLine_); otherwise
    // data_ holds it.
    std::string_view view_;
    bool viewed_ = false;
    std::string data_;
    std::string event_;
};

}  // namespace qd::tessary
