#pragma once

#include "framework/config/endpoints.h"
#include "framework/data/api/auth_api.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/network_module.h"
#include "testing/fake_clock.h"
#include "testing/rest_gateway.h"
#include "testing/run_task.h"
#include "testing/standin/standin_backend.h"
#include "testing/tests/standin_client.h"

#include <QTemporaryDir>

#include <memory>

namespace qd::test {

// The stand-in backend with its sample data on loopback, timed by `clock`, and a REST client whose
// base address points at it. signIn() gives the client a sample account's session.
class SignedInStandIn {
public:
    explicit SignedInStandIn(FakeClock& clock) : savedRest_(framework::Endpoints::baseUrl) {
        settings.clock = &clock;
        settings.passwordIterations = 1000;
        framework::Endpoints::baseUrl = gateway.baseUrl();
        backend = std::make_unique<StandInBackend>(settings, dir.filePath(QStringLiteral("stand-in.json")));
        backend->install(gateway);
        framework::AuthApiSettings apiSettings;
        apiSettings.refreshSignSalt = settings.refreshSignSalt;
        auth = std::make_shared<framework::AuthApi>(dio, apiSettings);
    }
    ~SignedInStandIn() { framework::Endpoints::baseUrl = savedRest_; }
    SignedInStandIn(const SignedInStandIn&) = delete;
    SignedInStandIn& operator=(const SignedInStandIn&) = delete;

    void signIn(const QString& phone) {
        tokens->token = runTask(auth->loginByPwd(phone, settings.samplePassword, 100, true, {}, {})).token;
    }

    QTemporaryDir dir;
    StandInSettings settings;
    RestGateway gateway;
    std::unique_ptr<StandInBackend> backend;
    std::shared_ptr<HeldToken> tokens = std::make_shared<HeldToken>();
    std::shared_ptr<framework::DioClient> dio = std::make_shared<framework::DioClient>(
        framework::NetworkModule::provideDio(tokens, std::make_shared<DiscardedLog>()));
    std::shared_ptr<framework::AuthApi> auth;

private:
    QString savedRest_;
};

}  // namespace qd::test
