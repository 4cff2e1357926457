#include "tessary/core/provider/providers/event_stream_framer.h"

namespace qd::tessary {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

void EventStreamFramer::keepPendingData() {
    if (viewed_) {
        data_.assign(view_);
        viewed_ = false;
    }
}

void EventStreamFramer::append(const QByteArray& piece) {
    keepPendingData();
    if (pos_ < piece_.size()) {
        // Unread bytes stay in front of the new piece, with their line ends.
        std::vector<std::uint32_t> kept;
        for (std::size_t i = nextEnd_; i < lineEnds_.size(); ++i) {
            if (lineEnds_[i] >= std::uint32_t(pos_)) {
                kept.push_back(lineEnds_[i] - std::uint32_t(pos_));
            }
        }
        const auto rest = std::uint32_t(piece_.size() - pos_);
        pieceValid_ = scanner_.scan(piece.constData(), std::size_t(piece.size())) && pieceValid_;
        for (const std::uint32_t end : scanner_.lineEnds()) {
            kept.push_back(rest + end);
        }
        piece_ = piece_.mid(pos_) + piece;
        lineEnds_.swap(kept);
    } else {
        piece_ = piece;
        pieceValid_ = scanner_.scan(piece_.constData(), std::size_t(piece_.size()));
        const std::span<const std::uint32_t> ends = scanner_.lineEnds();
        lineEnds_.assign(ends.begin(), ends.end());
    }
    nextEnd_ = 0;
    pos_ = 0;
}

void EventStreamFramer::finish() {
    finished_ = true;
}

std::optional<std::string_view> EventStreamFramer::next() {
    for (;;) {
        if (pos_ >= piece_.size()) {
            if (!finished_ || flushed_) {
                return std::nullopt;
            }
            flushed_ = true;
            bool ends = false;
            if (!partialLine_.empty()) {
                // The body may also have ended inside a sequence.
                if ((!partialValid_ || !scanner_.atBoundary()) &&
                    !isValidUtf8(partialLine_.data(), partialLine_.size())) {
                    throw EventStreamError(QStringLiteral("The event stream is not valid UTF-8"));
                }
                keepPendingData();
                joinedLine_.swap(partialLine_);
                partialLine_.clear();
                ends = takeLine(joinedLine_);
            }
            if (ends || hasData_) {
                return dispatch();
            }
            return std::nullopt;
        }

        const char* p = piece_.constData() + pos_;
        const std::size_t n = std::size_t(piece_.size() - pos_);
        if (skipLf_) {
            skipLf_ = false;
            if (*p == '\n') {
                ++pos_;
                continue;
            }
        }
        while (nextEnd_ < lineEnds_.size() && lineEnds_[nextEnd_] < std::uint32_t(pos_)) {
            ++nextEnd_;
        }
        const std::size_t lineEnd =
            nextEnd_ < lineEnds_.size() ? lineEnds_[nextEnd_] : std::size_t(piece_.size());
        if (lineEnd == std::size_t(piece_.size())) {
            checkLine(partialLine_.size() + n);
            partialLine_.append(p, n);
            partialValid_ = partialValid_ && pieceValid_;
            pos_ = piece_.size();
            continue;
        }
        const std::size_t end = lineEnd - std::size_t(pos_);
        checkLine(partialLine_.size() + end);
        std::size_t consumed = end + 1;
        if (p[end] == '\r') {
            if (end + 1 < n) {
                if (p[end + 1] == '\n') {
                    consumed = end + 2;
                }
            } else {
                skipLf_ = true;  // the LF of a CR LF may be the first byte of the next piece
            }
        }
        pos_ += qsizetype(consumed);

        bool ends;
        if (partialLine_.empty()) {
            const std::string_view line(p, end);
            if (!pieceValid_ && !isValidUtf8(line.data(), line.size())) {
                throw EventStreamError(QStringLiteral("The event stream is not valid UTF-8"));
            }
            ends = takeLine(line);
            // The usual event is one data line and a blank line: end it here at once.
            if (!ends && hasData_ && pos_ < piece_.size()) {
                const char* rest = piece_.constData() + pos_;
                if (*rest == '\n') {
                    ++pos_;
                    return dispatch();
                }
                if (*rest == '\r') {
                    ++pos_;
                    if (pos_ == piece_.size()) {
                        skipLf_ = true;
                    } else if (rest[1] == '\n') {
                        ++pos_;
                    }
                    return dispatch();
                }
            }
        } else {
            partialLine_.append(p, end);
            if ((!partialValid_ || !pieceValid_) && !isValidUtf8(partialLine_.data(), partialLine_.size())) {
                throw EventStreamError(QStringLiteral("The event stream is not valid UTF-8"));
            }
            keepPendingData();
            joinedLine_.swap(partialLine_);
            partialLine_.clear();
            partialValid_ = true;
            ends = takeLine(joinedLine_);
        }
        if (ends) {
            return dispatch();
        }
    }
}

bool EventStreamFramer::takeLine(std::string_view line) {
    if (firstLine_) {
        firstLine_ = false;
        if (line.substr(0, 3) == "\xEF\xBB\xBF") {
            line.remove_prefix(3);
        }
    }
    std::string_view value;
    // The usual line, "data: " and a value with no blank at its end, needs no trimming.
    if (line.size() > 6 && line.substr(0, 6) == "data: " && !isBlank(line.back())) {
        value = line.substr(6);
        return takeData(value);
    }
    line = trimmed(line);
    if (line.empty()) {
        return hasData_;
    }
    if (line.substr(0, 4) != "data") {
        return false;
    }
    if (line.size() > 4) {
        if (line[4] != ':') {
            return false;  // another field whose name starts with "data"
        }
        value = line.substr(5);
        if (!value.empty() && value.front() == ' ') {
            value.remove_prefix(1);
        }
    }
    return takeData(value);
}

bool EventStreamFramer::takeData(std::string_view value) {
    const std::size_t size = hasData_ ? eventSize_ + 1 + value.size() : value.size();
    if (size > limits_.maxEventBytes) {
        throw EventStreamLimitError(
            QStringLiteral("The event stream sent an event larger than the limit of %1 bytes")
                .arg(qulonglong(limits_.maxEventBytes)));
    }
    eventSize_ = size;
    if (!hasData_) {
        // The usual event has one data line: it is handed out where it lies, without a copy.
        view_ = value;
        viewed_ = true;
    } else {
        if (viewed_) {
            data_.assign(view_);
            viewed_ = false;
        }
        data_ += '\n';
        data_.append(value);
    }
    hasData_ = true;
    return false;
}

void EventStreamFramer::checkLine(std::size_t size) const {
    if (size > limits_.maxLineBytes) {
        throw EventStreamLimitError(
            QStringLiteral("The event stream sent a line longer than the limit of %1 bytes")
                .arg(qulonglong(limits_.maxLineBytes)));
    }
}

std::string_view EventStreamFramer::dispatch() {
    hasData_ = false;
    eventSize_ = 0;
    if (viewed_) {
        viewed_ = false;
        return view_;
    }
    event_.swap(data_);
    data_.clear();
    return event_;
}

}  // namespace qd::tessary
