#include "tessary/core/provider/providers/event_stream_framer.h"

#include <cstdint>
#include <cstring>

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

bool validUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        // Eight ASCII bytes at a time: the usual case for JSON.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        std::uint32_t min;
        std::uint32_t code;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            min = 0x80;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            min = 0x800;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            min = 0x10000;
            code = c & 0x07;
        } else {
            return false;
        }
        if (end - p < length) {
            return false;
        }
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        p += length;
    }
    return true;
}

}  // namespace

void EventStreamFramer::append(const QByteArray& piece) {
    if (pos_ < piece_.size()) {
        piece_ = piece_.mid(pos_) + piece;
    } else {
        piece_ = piece;
    }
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
                ends = takeLine(partialLine_);
                partialLine_.clear();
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

        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', n));
        const std::size_t searched = lf ? std::size_t(lf - p) : n;
        const auto* cr = static_cast<const char*>(std::memchr(p, '\r', searched));
        std::size_t end;
        std::size_t consumed;
        if (cr) {
            end = std::size_t(cr - p);
            consumed = end + 1;
            if (end + 1 < n) {
                if (p[end + 1] == '\n') {
                    consumed = end + 2;
                }
            } else {
                skipLf_ = true;  // the LF of a CR LF may be the first byte of the next piece
            }
        } else if (lf) {
            end = searched;
            consumed = end + 1;
        } else {
            partialLine_.append(p, n);
            pos_ = piece_.size();
            continue;
        }
        pos_ += qsizetype(consumed);

        bool ends;
        if (partialLine_.empty()) {
            ends = takeLine(std::string_view(p, end));
        } else {
            partialLine_.append(p, end);
            ends = takeLine(partialLine_);
            partialLine_.clear();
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
    if (!validUtf8(line)) {
        throw EventStreamError(QStringLiteral("The event stream is not valid UTF-8"));
    }
    line = trimmed(line);
    if (line.empty()) {
        return hasData_;
    }
    if (line.substr(0, 4) != "data") {
        return false;
    }
    std::string_view value;
    if (line.size() > 4) {
        if (line[4] != ':') {
            return false;  // another field whose name starts with "data"
        }
        value = line.substr(5);
        if (!value.empty() && value.front() == ' ') {
            value.remove_prefix(1);
        }
    }
    if (hasData_) {
        data_ += '\n';
    }
    data_.append(value);
    hasData_ = true;
    return false;
}

std::string_view EventStreamFramer::dispatch() {
    event_.swap(data_);
    data_.clear();
    hasData_ = false;
    return event_;
}

}  // namespace qd::tessary
