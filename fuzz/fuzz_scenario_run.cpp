// Scenario run directories: the input up to its first NUL byte is written as run.json, the rest
// (when there is a NUL) as state.json, and the repository loads the directory. Every input gives a
// run or none (never an exception), and a run writes both documents back.

#include "framework/core/canonical_json.h"
#include "framework/core/clock.h"
#include "fuzz/fuzz_support.h"
#include "tessary/core/path/unified_path_service.h"
#include "tessary/core/scenario/runtime/scenario_run_repository.h"

#include <QDir>
#include <QFile>

#include <string_view>

using namespace qd::tessary;

namespace {

QCoro::Task<QString> fuzzAccount() {
    co_return QStringLiteral("1");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const QDir folder(qd::fuzz::scratchFolder());
    const std::size_t split = input.find('\0');
    qd::fuzz::writeFile(folder.filePath(QStringLiteral("run.json")), input.substr(0, split));
    const QString statePath = folder.filePath(QStringLiteral("state.json"));
    if (split != std::string_view::npos) {
        qd::fuzz::writeFile(statePath, input.substr(split + 1));
    } else {
        QFile::remove(statePath);
    }
    static UnifiedPathService paths{[] { return false; }};
    static const ScenarioRunRepositoryV2 repository(
        ScopedRunRootResolver(fuzzAccount, UnifiedPathRootProvider(paths)));
    try {
        if (const std::optional<ScenarioRun> run = repository.loadRunNow(folder.path())) {
            (void)qd::framework::indentedJson(run->toRunJson());
            (void)qd::framework::indentedJson(run->toStateJson());
        }
    } catch (const std::exception&) {
        qd::fuzz::fail("an error escaped the run reader");
    }
    return 0;
}
