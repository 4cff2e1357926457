// Agent definition files from packages and plug-ins: the input is written once as a ".json" and
// once as a ".md" file and read by the loader. Every input gives an agent or a load error (never
// another exception, never a crash), and an agent's profiles name only its own tools.

#include "fuzz/fuzz_support.h"
#include "tessary/core/agent/agent_loader.h"

#include <QDir>

#include <string_view>

using qd::tessary::AgenticAgent;
using qd::tessary::AgentLoader;
using qd::tessary::AgentLoadError;

namespace {

void check(const std::optional<AgenticAgent>& agent) {
    if (!agent) {
        return;
    }
    for (const auto& [name, tools] : agent->capabilityProfiles) {
        for (const QString& tool : tools) {
            if (!agent->tools.contains(tool)) {
                qd::fuzz::fail("a capability profile names a tool the agent lacks");
            }
        }
    }
    (void)agent->toString();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const QDir folder(qd::fuzz::scratchFolder());
    for (const char* name : {"agent.json", "agent.md"}) {
        const QString path = folder.filePath(QLatin1String(name));
        qd::fuzz::writeFile(path, input);
        try {
            check(path.endsWith(QLatin1String(".md")) ? AgentLoader::readMarkdownFile(path)
                                                      : AgentLoader::readJsonFile(path));
        } catch (const AgentLoadError&) {
            // an unreadable definition: the folder loader skips it with a warning
        }
    }
    return 0;
}
