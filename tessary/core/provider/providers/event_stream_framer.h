#pragma once

#include "framework/core/errors.h"

#include <QByteArray>

#include <optional>
#include <string>
#include <string_view>

namespace qd::tessary {

// The body of an event stream is not valid UTF-8.
class EventStreamError : public framework::Error {
public:
    using framework::Error::Error;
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
class EventStreamFramer {
public:
    // Adds the next piece of the body.
    void append(const QByteArray& piece);
    // The body has ended.
    void finish();

    // The data of the next complete event, or nothing when more input is needed (or, after
    // finish(), when the body is used up). The view stays valid until the next call.
    // Throws EventStreamError for a line that is not valid UTF-8.
    std::optional<std::string_view> next();

private:
    // Handles one whole line; true when it ends an event that has data.
    bool takeLine(std::string_view line);
    std::string_view dispatch();

    QByteArray piece_;
    qsizetype pos_ = 0;
    std::string partialLine_;  // the start of a line whose end has not arrived yet
    bool skipLf_ = false;      // the last piece ended with CR, so a leading LF ends no line
    bool firstLine_ = true;
    bool finished_ = false;
    bool flushed_ = false;
    bool hasData_ = false;
    std::string data_;
    std::string event_;
};

}  // namespace qd::tessary
