#include "models/dataset/dataset_row_reader.h"

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/core/utf8_bytes.h"
#include "framework/models/chat/prompt_item_data.h"
#include "models/dataset/alpaca_json.h"
#include "models/dataset/file_text.h"
#include "models/dataset/openai_json.h"
#include "models/dataset/pre_train_text_json.h"
#include "models/dataset/sharegpt_json.h"
#include "models/dataset/sharegpt_rlhf_json.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <system_error>

namespace qd::models {

namespace {

using Byte = unsigned char;

// The length of the well-formed UTF-8 sequence at `q` (which starts with a byte of 0x80 or more), or 0.
// These are the sequences the JSON parser accepts: no overlong forms, no surrogates, nothing past
// U+10FFFF.
int utf8Length(const Byte* q, const Byte* end) {
    auto follows = [&](int i, unsigned low = 0x80, unsigned high = 0xBF) {
        return end - q > i && q[i] >= low && q[i] <= high;
    };
    const unsigned c = q[0];
    if (c >= 0xC2 && c <= 0xDF) {
        return follows(1) ? 2 : 0;
    }
    if (c == 0xE0) {
        return follows(1, 0xA0) && follows(2) ? 3 : 0;
    }
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
        return follows(1) && follows(2) ? 3 : 0;
    }
    if (c == 0xED) {
        return follows(1, 0x80, 0x9F) && follows(2) ? 3 : 0;
    }
    if (c == 0xF0) {
        return follows(1, 0x90) && follows(2) && follows(3) ? 4 : 0;
    }
    if (c >= 0xF1 && c <= 0xF3) {
        return follows(1) && follows(2) && follows(3) ? 4 : 0;
    }
    if (c == 0xF4) {
        return follows(1, 0x80, 0x8F) && follows(2) && follows(3) ? 4 : 0;
    }
    return 0;
}

// Four hex digits at `q` (the caller has checked they are there).
bool hex4(const Byte* q, char16_t& out) {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = framework::hexDigitValue(char(q[i]));
        if (digit < 0) {
            return false;
        }
        value = value << 4 | unsigned(digit);
    }
    out = char16_t(value);
    return true;
}

bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

bool isLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

bool isPlainAscii(unsigned c) {
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

// A checked JSON string: its bytes between the quotes and its length in UTF-16 units.
struct StringBytes {
    const Byte* begin = nullptr;
    const Byte* end = nullptr;
    qsizetype units = 0;
    bool escaped = false;
};

// Decodes a checked string into UTF-16.
QString decode(const StringBytes& s) {
    if (!s.escaped && s.units == s.end - s.begin) {
        return QString::fromLatin1(reinterpret_cast<const char*>(s.begin), s.units);
    }
    QString out(s.units, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const Byte* q = s.begin;
    while (q < s.end) {
        const unsigned c = *q;
        if (c < 0x80) {
            if (c != '\\') {
                *d++ = char16_t(c);
                ++q;
                continue;
            }
            switch (q[1]) {
                case 'b':
                    *d++ = u'\b';
                    break;
                case 'f':
                    *d++ = u'\f';
                    break;
                case 'n':
                    *d++ = u'\n';
                    break;
                case 'r':
                    *d++ = u'\r';
                    break;
                case 't':
                    *d++ = u'\t';
                    break;
                case 'u': {
                    char16_t unit = 0;
                    hex4(q + 2, unit);
                    *d++ = unit;
                    q += 6;
                    if (isHighSurrogate(unit)) {
                        hex4(q + 2, unit);
                        *d++ = unit;
                        q += 6;
                    }
                    continue;
                }
                default:  // '"', '\\', '/'
                    *d++ = char16_t(q[1]);
                    break;
            }
            q += 2;
        } else if (c < 0xE0) {
            *d++ = char16_t((c & 0x1F) << 6 | (q[1] & 0x3F));
            q += 2;
        } else if (c < 0xF0) {
            *d++ = char16_t((c & 0x0F) << 12 | (q[1] & 0x3F) << 6 | (q[2] & 0x3F));
            q += 3;
        } else {
            const char32_t point =
                ((c & 0x07) << 18 | (q[1] & 0x3F) << 12 | (q[2] & 0x3F) << 6 | (q[3] & 0x3F)) - 0x10000;
            *d++ = char16_t(0xD800 + (point >> 10));
            *d++ = char16_t(0xDC00 + (point & 0x3FF));
            q += 4;
        }
    }
    return out;
}

// Reads JSON text front to back, checking it as strictly as the JSON parser does. Every member
// returns false where the text holds anything it does not take whole; the row then goes the general
// way, which decides what it is.
class RowScanner {
public:
    explicit RowScanner(QByteArrayView text)
        : p_(reinterpret_cast<const Byte*>(text.data())), end_(p_ + text.size()) {}

    char peek() {
        skipBlanks();
        return p_ < end_ ? char(*p_) : '\0';
    }
    bool consume(char c) {
        skipBlanks();
        if (p_ < end_ && *p_ == Byte(c)) {
            ++p_;
            return true;
        }
        return false;
    }
    bool atEnd() {
        skipBlanks();
        return p_ == end_;
    }
    bool null() { return literal("null"); }

    bool text(QString& out) {
        StringBytes s;
        if (!string(s)) {
            return false;
        }
        out = decode(s);
        return true;
    }

    // Calls `member(key)` for each member, which reads the value. A key with escapes could spell a
    // record's key; only where no key matters (`anyKeys`) is it taken.
    template <class Member>
    bool object(Member&& member, bool anyKeys = false) {
        if (!consume('{') || !enter()) {
            return false;
        }
        if (!consume('}')) {
            do {
                StringBytes key;
                if (!string(key) || (key.escaped && !anyKeys) || !consume(':') ||
                    !member(std::string_view(reinterpret_cast<const char*>(key.begin),
                                             std::size_t(key.end - key.begin)))) {
                    return false;
                }
            } while (consume(','));
            if (!consume('}')) {
                return false;
            }
        }
        --depth_;
        return true;
    }

    template <class Item>
    bool array(Item&& item) {
        if (!consume('[') || !enter()) {
            return false;
        }
        if (!consume(']')) {
            do {
                if (!item()) {
                    return false;
                }
            } while (consume(','));
            if (!consume(']')) {
                return false;
            }
        }
        --depth_;
        return true;
    }

    // Checks a value no record field takes.
    bool skipValue() {
        switch (peek()) {
            case '{':
                return object([this](std::string_view) { return skipValue(); }, true);
            case '[':
                return array([this] { return skipValue(); });
            case '"': {
                StringBytes s;
                return string(s);
            }
            case 't':
                return literal("true");
            case 'f':
                return literal("false");
            case 'n':
                return literal("null");
            default:
                return number();
        }
    }

private:
    // Nesting past the parse's cap goes the general way, which refuses it.
    bool enter() { return ++depth_ <= framework::kMaxJsonDepth; }

    void skipBlanks() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) {
            ++p_;
        }
    }

    bool literal(std::string_view word) {
        skipBlanks();
        if (std::size_t(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) {
            return false;
        }
        p_ += word.size();
        return true;
    }

    bool string(StringBytes& s) {
        skipBlanks();
        if (p_ >= end_ || *p_ != '"') {
            return false;
        }
        const Byte* q = ++p_;
        s.begin = q;
        qsizetype units = 0;
        for (;;) {
            // Eight plain ASCII bytes at a time where the text allows.
            while (end_ - q >= 8) {
                std::uint64_t word;
                std::memcpy(&word, q, 8);
                constexpr std::uint64_t ones = 0x0101010101010101ULL;
                constexpr std::uint64_t highs = 0x8080808080808080ULL;
                const std::uint64_t quote = word ^ (ones * '"');
                const std::uint64_t slash = word ^ (ones * '\\');
                // A byte is flagged when it is 0x80 or more, below 0x20, a quote or a backslash.
                const std::uint64_t flagged = (word | ((word - ones * 0x20) & ~word) |
                                               ((quote - ones) & ~quote) | ((slash - ones) & ~slash)) &
                                              highs;
                if (flagged != 0) {
                    break;
                }
                q += 8;
                units += 8;
            }
            while (q < end_ && isPlainAscii(*q)) {
                ++q;
                ++units;
            }
            if (q >= end_) {
                return false;
            }
            const unsigned c = *q;
            if (c == '"') {
                break;
            }
            if (c == '\\') {
                if (end_ - q < 2) {
                    return false;
                }
                s.escaped = true;
                switch (q[1]) {
                    case '"':
                    case '\\':
                    case '/':
                    case 'b':
                    case 'f':
                    case 'n':
                    case 'r':
                    case 't':
                        q += 2;
                        ++units;
                        continue;
                    case 'u': {
                        char16_t unit = 0;
                        if (end_ - q < 6 || !hex4(q + 2, unit) || isLowSurrogate(unit)) {
                            return false;
                        }
                        q += 6;
                        ++units;
                        if (isHighSurrogate(unit)) {
                            char16_t low = 0;
                            if (end_ - q < 6 || q[0] != '\\' || q[1] != 'u' || !hex4(q + 2, low) ||
                                !isLowSurrogate(low)) {
                                return false;
                            }
                            q += 6;
                            ++units;
                        }
                        continue;
                    }
                    default:
                        return false;
                }
            }
            if (c < 0x20) {
                return false;
            }
            const int length = utf8Length(q, end_);
            if (length == 0) {
                return false;
            }
            q += length;
            units += length == 4 ? 2 : 1;
        }
        s.end = q;
        s.units = units;
        p_ = q + 1;
        return true;
    }

    bool number() {
        skipBlanks();
        const Byte* const start = p_;
        const Byte* q = p_;
        auto digits = [&] {
            const Byte* const from = q;
            while (q < end_ && *q >= '0' && *q <= '9') {
                ++q;
            }
            return q != from;
        };
        if (q < end_ && *q == '-') {
            ++q;
        }
        if (q < end_ && *q == '0') {
            ++q;
        } else if (q >= end_ || *q < '1' || *q > '9' || !digits()) {
            return false;
        }
        bool integer = true;
        if (q < end_ && *q == '.') {
            ++q;
            integer = false;
            if (!digits()) {
                return false;
            }
        }
        if (q < end_ && (*q == 'e' || *q == 'E')) {
            ++q;
            integer = false;
            if (q < end_ && (*q == '+' || *q == '-')) {
                ++q;
            }
            if (!digits()) {
                return false;
            }
        }
        p_ = q;
        if (integer && q - start <= 18) {
            return true;
        }
        // The parser refuses numbers outside the double range; anything in doubt goes its way.
        const char* const first = reinterpret_cast<const char*>(start);
        const char* const last = reinterpret_cast<const char*>(q);
        double value = 0;
        const std::from_chars_result result = std::from_chars(first, last, value);
        return result.ec == std::errc() && result.ptr == last && std::isfinite(value);
    }

    const Byte* p_;
    const Byte* end_;
    int depth_ = 0;
};

// The slot of `key` among a record's keys, or -1.
int slotOf(std::string_view key, std::initializer_list<std::string_view> keys) {
    int slot = 0;
    for (const std::string_view k : keys) {
        if (k == key) {
            return slot;
        }
        ++slot;
    }
    return -1;
}

// The keys of one object met so far. A key given twice goes the general way (where the last wins).
class SeenKeys {
public:
    bool first(int slot) {
        const unsigned bit = 1u << slot;
        const bool fresh = (bits_ & bit) == 0;
        bits_ |= bit;
        return fresh;
    }
    bool has(int slot) const { return (bits_ & (1u << slot)) != 0; }

private:
    unsigned bits_ = 0;
};

// An optional text: null gives none.
bool readOptionalText(RowScanner& s, std::optional<QString>& out) {
    if (s.peek() == 'n') {
        out.reset();
        return s.null();
    }
    return s.text(out.emplace());
}

// A text that is not optional: null keeps the default, unless the key is required.
bool readText(RowScanner& s, QString& out, bool required) {
    if (s.peek() == 'n') {
        return !required && s.null();
    }
    return s.text(out);
}

// A record of one object: `member(s, key)` reads each member it knows (and skips the others);
// `complete()` checks the required keys afterwards.
template <class Member, class Complete>
bool readRecord(QByteArrayView text, Member member, Complete complete) {
    RowScanner s(text);
    return s.object([&](std::string_view key) { return member(s, key); }) && s.atEnd() && complete();
}

template <class R>
DatasetRow readSingleText(QByteArrayView text, std::string_view name, std::optional<QString> R::*member) {
    auto row = std::make_shared<R>();
    SeenKeys seen;
    const bool read = readRecord(
        text,
        [&](RowScanner& s, std::string_view key) {
            if (key != name) {
                return s.skipValue();
            }
            return seen.first(0) && readOptionalText(s, (*row).*member);
        },
        [] { return true; });
    return read ? row : nullptr;
}

bool readMessage(RowScanner& s, framework::PromptItemData& m) {
    SeenKeys seen;
    return s.object([&](std::string_view key) {
        const int slot = slotOf(key, {"role", "content", "reason", "mark"});
        if (slot < 0) {
            return s.skipValue();
        }
        QString* const fields[] = {&m.role, &m.content, &m.reason, &m.mark};
        return seen.first(slot) && readText(s, *fields[slot], slot < 2);
    }) && seen.has(0) &&
           seen.has(1);
}

// A word list is taken only when it is empty (or null, which keeps it empty).
bool readEmptyWordList(RowScanner& s) {
    if (s.peek() == 'n') {
        return s.null();
    }
    return s.object([](std::string_view) { return false; });
}

DatasetRow readOpenAI(QByteArrayView text) {
    auto row = std::make_shared<OpenAIJson>();
    SeenKeys seen;
    const bool read = readRecord(
        text,
        [&](RowScanner& s, std::string_view key) {
            const int slot = slotOf(key, {"messages", "rows", "roles"});
            if (slot < 0) {
                return s.skipValue();
            }
            if (!seen.first(slot)) {
                return false;
            }
            if (slot > 0) {
                return readEmptyWordList(s);
            }
            if (s.peek() == 'n') {
                row->messages.reset();
                return s.null();
            }
            QList<framework::PromptItemData>& messages = row->messages.emplace();
            return s.array([&] { return readMessage(s, messages.emplace_back()); });
        },
        [] { return true; });
    return read ? row : nullptr;
}

DatasetRow readAlpaca(QByteArrayView text) {
    auto row = std::make_shared<AlpacaJson>();
    SeenKeys seen;
    const bool read = readRecord(
        text,
        [&](RowScanner& s, std::string_view key) {
            const int slot = slotOf(key, {"instruction", "input", "output", "system", "history"});
            if (slot < 0) {
                return s.skipValue();
            }
            if (!seen.first(slot)) {
                return false;
            }
            std::optional<QString>* const texts[] = {&row->instruction, &row->input, &row->output,
                                                     &row->system};
            if (slot < 4) {
                return readOptionalText(s, *texts[slot]);
            }
            if (s.peek() == 'n') {
                row->history.reset();
                return s.null();
            }
            QList<QList<QString>>& history = row->history.emplace();
            return s.array([&] {
                QList<QString>& turn = history.emplace_back();
                return s.array([&] { return s.text(turn.emplace_back()); });
            });
        },
        [] { return true; });
    return read ? row : nullptr;
}

bool readTurn(RowScanner& s, SharegptConversation& turn) {
    SeenKeys seen;
    return s.object([&](std::string_view key) {
        const int slot = slotOf(key, {"from", "value"});
        if (slot < 0) {
            return s.skipValue();
        }
        return seen.first(slot) && readText(s, slot == 0 ? turn.from : turn.value, true);
    }) && seen.has(0) &&
           seen.has(1);
}

bool readTurns(RowScanner& s, QList<SharegptConversation>& turns) {
    return s.array([&] { return readTurn(s, turns.emplace_back()); });
}

DatasetRow readSharegpt(QByteArrayView text) {
    auto row = std::make_shared<SharegptJson>();
    SeenKeys seen;
    const bool read = readRecord(
        text,
        [&](RowScanner& s, std::string_view key) {
            const int slot = slotOf(key, {"conversations", "system", "tools"});
            if (slot < 0) {
                return s.skipValue();
            }
            if (!seen.first(slot)) {
                return false;
            }
            if (slot == 0) {
                return readTurns(s, row->conversations);
            }
            return readOptionalText(s, slot == 1 ? row->system : row->tools);
        },
        [&] { return seen.has(0); });
    return read ? row : nullptr;
}

DatasetRow readSharegptRlhf(QByteArrayView text) {
    auto row = std::make_shared<SharegptRlhfJson>();
    SeenKeys seen;
    const bool read = readRecord(
        text,
        [&](RowScanner& s, std::string_view key) {
            const int slot = slotOf(key, {"conversations", "chosen", "rejected"});
            if (slot < 0) {
                return s.skipValue();
            }
            if (!seen.first(slot)) {
                return false;
            }
            if (slot == 0) {
                return readTurns(s, row->conversations);
            }
            std::optional<SharegptConversation>& pick = slot == 1 ? row->chosen : row->rejected;
            if (s.peek() == 'n') {
                pick.reset();
                return s.null();
            }
            return readTurn(s, pick.emplace());
        },
        [&] { return seen.has(0); });
    return read ? row : nullptr;
}

}  // namespace

DatasetRow DatasetRowReader::readDirect(QByteArrayView text, int format) {
    switch (format) {
        case DatasetFormat::text:
            return readSingleText(text, "content", &FileText::content);
        case DatasetFormat::preTrainText:
            return readSingleText(text, "text", &PreTrainTextJson::text);
        case DatasetFormat::openAI:
            return readOpenAI(text);
        case DatasetFormat::alpaca:
            return readAlpaca(text);
        case DatasetFormat::sharegpt:
            return readSharegpt(text);
        case DatasetFormat::sharegptRlhf:
            return readSharegptRlhf(text);
        default:
            return nullptr;
    }
}

DatasetRowOutcome DatasetRowReader::readGeneral(QByteArrayView text, int format) {
    DatasetRowOutcome out;
    framework::JsonParseFailure failure;
    const framework::Json object = framework::parseJson(text, &failure);
    if (object.is_discarded()) {
        if (failure.kind == framework::JsonParseFailure::Kind::TooDeep) {
            out.error = failure.describe();
        } else {
            // Only the position: the parser's own message would quote the text.
            out.error = QStringLiteral("not valid JSON (at byte %1)").arg(qulonglong(failure.byte));
            out.notJson = true;
        }
        return out;
    }
    try {
        out.row = DatasetMessage::fromJson(format, object);
    } catch (const framework::JsonError& e) {
        out.error = e.message();
        out.key = e.key();
    }
    return out;
}

DatasetRowOutcome DatasetRowReader::read(QByteArrayView text, int format) {
    if (DatasetRow row = readDirect(text, format)) {
        DatasetRowOutcome out;
        out.row = std::move(row);
        return out;
    }
    return readGeneral(text, format);
}

}  // namespace qd::models
