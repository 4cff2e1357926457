// A server session record read back into a local session: the input is the record's prompts
// text, a NUL byte, then its detail text. Every input gives a session (broken parts are dropped),
// and every message it gives writes back out again.

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "fuzz/fuzz_support.h"
#include "tessary/core/session/server_session_codec.h"

#include <string_view>

using qd::tessary::ServerSessionCodec;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\0');
    const std::string_view prompts = input.substr(0, cut);
    const std::string_view detail =
        cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    const auto session =
        ServerSessionCodec::decodeSession(QStringLiteral("s"), QStringLiteral("t"),
                                          QString::fromUtf8(prompts.data(), qsizetype(prompts.size())),
                                          QString::fromUtf8(detail.data(), qsizetype(detail.size())),
                                          1717000000000, 1, 1, qd::framework::Clock::system());
    for (const auto& message : session.messages) {
        (void)ServerSessionCodec::encodeMessageState(message);
        (void)message.toJson();
    }
    try {
        (void)ServerSessionCodec::encode(session, ServerSessionCodec::kAssistantTableType, std::nullopt);
    } catch (const qd::framework::JsonError&) {
        // a sandbox configuration whose "bizType", "kivoId" or "deviceId" is not text
    }
    return 0;
}
