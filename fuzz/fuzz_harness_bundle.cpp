// The shipped harness catalogue and suite manifest, and the stored install record. The first byte
// picks the part: 0 the catalogue (its manifest asset is the same text), 1 the suite manifest under
// a catalogue that names it with its true digest, 2 the install record. Every input gives a runtime
// manifest, a catalogue refusal or a JSON error; a record always reads and writes back.

#include "client/harness/harness_bundled_bootstrap_service.h"
#include "framework/core/json_parse.h"
#include "fuzz/fuzz_support.h"
#include "tessary/services/harness_bundled_manifest_exception.h"
#include "tessary/services/harness_install_state.h"

#include <QCryptographicHash>

#include <string_view>

using qd::framework::Json;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

namespace {

const qd::client::BundledCatalogRequest kRequest{QStringLiteral("external"), QStringLiteral("m"), 9, 51, 1};

void select(const QByteArray& catalog, const QByteArray& manifest) {
    try {
        const auto selection =
            qd::client::selectBundledSuite(catalog, kRequest, [&](const QString&) { return manifest; });
        (void)selection.manifest.toJson().dump();
    } catch (const qd::tessary::HarnessBundledManifestException&) {
    } catch (const qd::framework::JsonError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 3) {
        case 0:
            select(input, input);
            break;
        case 1: {
            const std::string digest =
                QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex().toStdString();
            const Json catalog{{"schemaVersion", 2},
                               {"clientAppCode", "corvath_research_desktop"},
                               {"appVersionCode", 51},
                               {"catalogVersion", 3},
                               {"resources",
                                {{"external",
                                  {{"m",
                                    {{"res",
                                      {{"targetLanguageCode", "res"},
                                       {"targetLanguageType", 9},
                                       {"manifestAsset", "assets/harness/external/m/res/manifest.json"},
                                       {"artifactRoot", "assets/harness/external/m/res/"},
                                       {"manifestSha256", digest},
                                       {"sourceMerchant", "m"},
                                       {"suiteId", "s"},
                                       {"suiteVersion", "1"},
                                       {"sourceLanguageType", 9}}}}}}}}}};
            select(QByteArray::fromStdString(catalog.dump()), input);
            break;
        }
        default: {
            const Json decoded =
                qd::framework::parseJson(std::string_view(input.constData(), size_t(input.size())));
            const auto state = qd::tessary::HarnessInstallState::fromJson(decoded);
            const auto again = qd::tessary::HarnessInstallState::fromJson(state.toJson());
            if (again.toJson() != state.toJson()) {
                qd::fuzz::fail("an install record does not read back as written");
            }
        }
    }
    return 0;
}
