#pragma once

#include "framework/config/config.h"
#include "framework/config/endpoints.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/token_source.h"
#include "framework/models/account/verify_sms_resp.h"
#include "testing/config_snapshot.h"
#include "testing/fake_clock.h"
#include "testing/rest_client_fakes.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/standin/standin_backend.h"
#include "testing/standin/standin_settings.h"
#include "testing/tests/standin_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qd::test {

// The stand-in backend in memory on a loopback gateway, with the application's HTTP client signed
// in as a sample account.
class StandInClients : public ::testing::Test {
public:
    static constexpr auto kResearcher = "13800000001";  // 1001, member of the sample projects
    static constexpr auto kTrial = "13800000002";       // 1002, member of project 71 only

    StandInClients() {
        framework::Endpoints::baseUrl = gateway.baseUrl();
        framework::Config::isInternal = true;
        settings.passwordIterations = 1000;
        backend = std::make_unique<StandInBackend>(settings, QString());
        backend->install(gateway);
        dio = std::make_shared<framework::DioClient>(framework::HttpClient::create(tokens, appLog));
        framework::AuthApiSettings authSettings;
        authSettings.refreshSignSalt = settings.refreshSignSalt;
        auth = std::make_shared<framework::AuthApi>(dio, authSettings);
    }

    void signIn(const char* phone) {
        tokens->token = std::nullopt;
        tokens->token =
            runTask(auth->loginByPwd(QString::fromLatin1(phone), settings.samplePassword, 100, true, {}, {})).token;
    }

    ConfigSnapshot config;
    RestGateway gateway;
    StandInSettings settings;
    std::unique_ptr<StandInBackend> backend;
    std::shared_ptr<HeldToken> tokens = std::make_shared<HeldToken>();
    std::shared_ptr<RecordingAppLog> appLog = std::make_shared<RecordingAppLog>();
    std::shared_ptr<framework::DioClient> dio;
    std::shared_ptr<framework::AuthApi> auth;
};

}  // namespace qd::test
