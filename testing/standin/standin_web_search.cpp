#include "testing/standin/standin_web_search.h"

namespace qd::test {

using framework::Json;

StandInWebSearch::StandInWebSearch(QString key) : key_(std::move(key)), reply_(RestReply::json(200, samplePage())) {
    gateway_.setBasePath(QString());
    gateway_.on("POST", QStringLiteral("/v1/web-search"), RestReply::handler([this](const HttpRequest& request) {
                    if (request.header("authorization") != ("Bearer " + key_).toUtf8()) {
                        return RestReply::json(401, Json{{"code", 401}, {"msg", "invalid api key"}});
                    }
                    return reply_;
                }));
}

Json StandInWebSearch::samplePage() {
    return Json{{"code", 200},
                {"data",
                 {{"webPages",
                   {{"value",
                     Json::array({Json{{"name", "Sleep study"},
                                       {"url", "https://example.org/sleep"},
                                       {"summary", "Results of the study"},
                                       {"siteName", "Example"},
                                       {"datePublished", "2025-01-02"}},
                                  Json{{"title", "Second"}, {"url", "https://example.org/two"}}})}}}}}};
}

}  // namespace qd::test
