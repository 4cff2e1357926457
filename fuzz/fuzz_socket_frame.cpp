// Websocket frames: the decoder, then everything the connection does with a frame
// (NetworkModule::receive: header checks, toasts, JSON bodies republished on the bus).

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/socket_frame.h"
#include "fuzz/fuzz_support.h"

#include <memory>

using namespace qd::framework;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const IncomingFrame frame = IncomingFrame::decode(bytes);
        if (!frame.header.isError()) {
            const Json body = IncomingFrame::decodeBody(frame.body);
            (void)body.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
    } catch (const SocketFrameError&) {
    }
    // Never connected: the module only decodes and acts on what it is handed.
    static NetworkModule module(NetworkModuleOptions{&Clock::system(), [] { return QString(); }, {}, {}});
    module.receive(bytes);
    return 0;
}
