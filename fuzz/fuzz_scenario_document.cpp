// Scenario documents from packages: the input is written once as SCENARIO.md and once as
// scenario.json in a scratch package and read by the loader. Every input gives a scenario, none
// (blank) or a load error (never another exception), and a scenario writes back.

#include "fuzz/fuzz_support.h"
#include "tessary/core/scenario/scenario_loader.h"

#include <QDir>

#include <string_view>

using qd::tessary::AgenticScenario;
using qd::tessary::ScenarioLoader;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const QDir folder(qd::fuzz::scratchFolder());
    for (const char* name : {"SCENARIO.md", "scenario.json"}) {
        const QString path = folder.filePath(QLatin1String(name));
        qd::fuzz::writeFile(path, input);
        try {
            if (const auto scenario = ScenarioLoader::loadFileNow(path)) {
                (void)scenario->toJson().dump();
            }
        } catch (const qd::framework::Error&) {
            // unreadable: the directory scan logs and skips it
        } catch (const nlohmann::json::exception&) {
            qd::fuzz::fail("a JSON library error escaped the scenario reader");
        }
    }
    return 0;
}
