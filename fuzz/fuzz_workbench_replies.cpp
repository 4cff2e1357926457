// Replies of the workbench clients read from JSON text: the depth-capped parse, then every lenient
// and strict reader of the harness, assistant-workspace, session, studio, tools and praxis clients.

#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "fuzz/fuzz_support.h"
#include "models/api/harness_api.h"
#include "models/api/kivo_api.h"
#include "models/api/praxis_admin_api.h"
#include "models/api/session_api.h"
#include "models/api/template_api.h"
#include "models/api/tools_json.h"

#include <string_view>

using namespace qd::framework;
using namespace qd::models;

namespace {

template <class Read>
void tryRead(Read read) {
    try {
        read();
    } catch (const Error&) {  // JsonError, the tools and praxis format errors
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Json json = parseJson(text);
    const QString asText = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // Text readers take anything.
    (void)SessionApi::hasConversationPrompts(asText);
    tryRead([&] { (void)SessionApi::normalizeDetail(asText, QStringLiteral("u")); });
    (void)KivoApi::parseDomains(Json(std::string(text)));
    if (json.is_discarded()) {
        return 0;
    }
    (void)HarnessApi::boolOrFalse(json);
    (void)KivoApi::parseDomains(json);
    if (json.is_object()) {
        (void)KivoApi::profileToServer(KivoApi::profileFromServer(json, 0)).dump();
        (void)KivoApi::activityToServer(KivoApi::activityFromServer(json, 0)).dump();
        tryRead([&] { (void)ToolsJsonDetail::fromJson(json); });
        tryRead([&] { (void)DraftReceipt::fromJson(json); });
        tryRead([&] { (void)ReviewSubmissionReceipt::fromJson(json); });
        tryRead([&] { (void)HarnessPagedResponse<HarnessPolicy>::fromJson(json); });
    }
    tryRead([&] { (void)PraxisAdminApi::resourcesOf(json); });
    tryRead([&] { (void)TemplateApi::nodesOf(json); });
    return 0;
}
