// Scenario plug-in manifests: the input is decoded as a scenario document object, read as a
// scenario, and its "scenarioPlugin" read with fromScenario; the object is also read as a bare
// manifest. Every input gives a manifest or a manifest error, and a manifest writes back.

#include "framework/core/json_parse.h"
#include "fuzz/fuzz_support.h"
#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/core/scenario/plugin/scenario_plugin_manifest.h"

#include <string_view>

using qd::tessary::AgenticScenario;
using qd::tessary::ScenarioPluginManifest;
using qd::tessary::ScenarioPluginManifestException;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const qd::framework::Json document = qd::framework::parseJson(input);
    if (!document.is_object()) {
        return 0;
    }
    try {
        (void)ScenarioPluginManifest::fromJson(document).toJson();
    } catch (const ScenarioPluginManifestException&) {
        // refused with its code
    } catch (const std::exception&) {
        qd::fuzz::fail("an unexpected error escaped the manifest reader");
    }
    try {
        const AgenticScenario scenario =
            AgenticScenario::fromJson(document, QStringLiteral("/fuzz/scenario.json"));
        (void)ScenarioPluginManifest::fromScenario(scenario).toJson().dump();
    } catch (const qd::framework::Error&) {
        // a manifest error, or a scenario the document reader refuses
    } catch (const nlohmann::json::exception&) {
        qd::fuzz::fail("a JSON library error escaped the manifest reader");
    }
    return 0;
}
