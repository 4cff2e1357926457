#include "tessary/core/provider/providers/event_stream_reader.h"

#include "framework/core/json_parse.h"
#include "tessary/core/logging.h"
#include "tessary/core/provider/providers/base_provider.h"

namespace qd::tessary {

using framework::Json;

namespace {

std::string_view trimmedData(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

QString sizeNote(std::size_t bytes) {
    return QStringLiteral("(%1 bytes)").arg(qulonglong(bytes));
}

}  // namespace

EventStreamReader::EventStreamReader(EventStreamSettings settings, EventStreamLimits limits)
    : settings_(std::move(settings)), framer_(limits) {}

void EventStreamReader::append(const QByteArray& piece) {
    framer_.append(piece);
}

void EventStreamReader::finish() {
    framer_.finish();
}

std::optional<Chunk> EventStreamReader::next() {
    while (!done_) {
        const std::optional<std::string_view> data = framer_.next();
        if (!data) {
            return std::nullopt;
        }
        const std::string_view trimmed = trimmedData(*data);
        if (trimmed == "[DONE]") {
            done_ = true;
            qCDebug(lcTessary).noquote() << settings_.completionText;
            return settings_.endChunk == StreamEndChunk::Stop ? BaseProvider::stopChunk()
                                                              : BaseProvider::endMarkerChunk();
        }
        if (std::optional<Chunk> chunk = decode(trimmed)) {
            return chunk;
        }
    }
    return std::nullopt;
}

std::optional<Chunk> EventStreamReader::decode(std::string_view data) const {
    if (data.empty()) {
        return std::nullopt;
    }
    // The parse names only positions (the library's messages quote the text) and raises nothing:
    // a number beyond the double range or a value nested too deep is bad data like any other.
    framework::JsonParseFailure failure;
    Json value = framework::parseJson(data, &failure);
    if (value.is_discarded()) {
        if (settings_.nonObjectData == NonObjectData::Tolerant) {
            qCWarning(lcTessary).noquote()
                << QStringLiteral("Failed to parse SSE data: ") + sizeNote(data.size());
            qCWarning(lcTessary).noquote() << QStringLiteral("Error: ") + failure.describe();
        } else {
            qCWarning(lcTessary).noquote()
                << QStringLiteral("Failed to parse SSE data: ") + failure.describe();
        }
        return std::nullopt;
    }
    if (value.is_object()) {
        return value;
    }
    return decodeNonObject(std::move(value));
}

std::optional<Chunk> EventStreamReader::decodeNonObject(Json value) const {
    if (settings_.nonObjectData == NonObjectData::Plain) {
        return std::nullopt;
    }
    if (!value.is_string()) {
        qCCritical(lcTessary).noquote()
            << QStringLiteral("❌ Unexpected SSE JSON type: ") + QString::fromLatin1(value.type_name());
        return std::nullopt;
    }
    const std::string& text = value.get_ref<const std::string&>();
    qCWarning(lcTessary).noquote() << QStringLiteral("⚠️  SSE data is String, expected Map: ") +
                                          sizeNote(text.size());
    framework::JsonParseFailure failure;
    Json inner = framework::parseJson(text, &failure);
    if (inner.is_discarded()) {
        qCCritical(lcTessary).noquote()
            << QStringLiteral("❌ Failed to parse SSE String: ") + failure.describe();
    } else if (inner.is_object()) {
        return inner;
    } else {
        qCCritical(lcTessary).noquote()
            << QStringLiteral("❌ SSE String is not JSON Map: ") + sizeNote(text.size());
    }
    return std::nullopt;
}

ChunkStream readEventStream(ByteStream body, EventStreamSettings settings, EventStreamLimits limits) {
    EventStreamReader reader(std::move(settings), limits);
    for (auto it = co_await body.begin(); it != body.end(); co_await ++it) {
        reader.append(*it);
        while (std::optional<Chunk> chunk = reader.next()) {
            co_yield std::move(*chunk);
        }
        if (reader.done()) {
            co_return;
        }
    }
    reader.finish();
    while (std::optional<Chunk> chunk = reader.next()) {
        co_yield std::move(*chunk);
    }
}

}  // namespace qd::tessary
