#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

// What every fuzz target needs: a quiet Qt (no log line per input) with an application object,
// and a folder of its own for the file decoders.
namespace qd::fuzz {

// Once per process, from LLVMFuzzerInitialize. `gui`: a GUI application on the offscreen platform
// (for decoders that measure text).
void setUp(int* argc, char*** argv, bool gui = false);

// A folder that lives as long as the process.
QString scratchFolder();

// Writes `bytes` to `path`, replacing it.
void writeFile(const QString& path, std::string_view bytes);

// A finding: prints `what` and aborts, so libFuzzer keeps the input.
[[noreturn]] void fail(const char* what);

}  // namespace qd::fuzz
