// Plug-in packages: the input becomes plugin.json, the hooks file and one component file of each
// kind in a scratch package, which the loader reads. Every input gives a plug-in or a plug-in
// exception; hooks are named after the package and numbered.

#include "fuzz/fuzz_support.h"
#include "tessary/core/plugin/plugin_loader.h"

#include <QDir>

#include <string_view>

using qd::tessary::AgenticPlugin;
using qd::tessary::HookComponent;
using qd::tessary::PluginException;
using qd::tessary::PluginLoader;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const QDir folder(qd::fuzz::scratchFolder());
    QDir(folder.filePath(QStringLiteral("pkg"))).removeRecursively();
    const QDir package(folder.filePath(QStringLiteral("pkg")));
    for (const char* name : {"plugin.json", "hooks", "agents/a.md", "commands/c.md", "skills/s.md"}) {
        qd::fuzz::writeFile(package.filePath(QLatin1String(name)), input);
    }
    try {
        const AgenticPlugin plugin = PluginLoader::loadPluginNow(package.path());
        int index = 0;
        for (const auto& component : plugin.components) {
            if (const auto* hook = std::get_if<HookComponent>(&component)) {
                if (hook->name != plugin.name + QStringLiteral("-%1").arg(index++)) {
                    qd::fuzz::fail("a hook is misnamed");
                }
            }
        }
        (void)plugin.metadata.toJson().dump();
    } catch (const PluginException&) {
        // the registry skips the package with a warning
    }
    return 0;
}
