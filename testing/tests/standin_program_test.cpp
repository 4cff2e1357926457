#include "client/network/environment_addresses.h"
#include "client/network/merchant_table.h"
#include "framework/config/deployment_settings.h"
#include "framework/storage/atomic_file.h"
#include "testing/event_wait.h"
#include "testing/standin/standin_deployment.h"
#include "testing/tests/network_helpers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::test {
namespace {

TEST(StandInDeployment, PointsBothNetworksAndTheAgreementPagesAtTheStandIn) {
    QProcessEnvironment environment;
    for (const auto& [name, value] : standInDeployment(18881, 18882)) {
        environment.insert(name, value);
    }
    const auto settings = framework::DeploymentSettings::load(environment, QString());
    for (const auto network : {client::NetworkEnvironment::Internal, client::NetworkEnvironment::External}) {
        const auto addresses = client::EnvironmentAddresses::forEnvironment(network, settings);
        EXPECT_EQ(addresses.baseUrl, QStringLiteral("http://127.0.0.1:18881/api/v1"));
        EXPECT_EQ(addresses.uploadUrl, QStringLiteral("http://127.0.0.1:18881/api/v1"));
        EXPECT_EQ(addresses.socketUrl, QStringLiteral("ws://127.0.0.1:18882/websocket"));
        EXPECT_TRUE(addresses.userAgreementUrl.startsWith(QStringLiteral("http://127.0.0.1:18881/")));
        EXPECT_TRUE(addresses.privacyPolicyUrl.startsWith(QStringLiteral("http://127.0.0.1:18881/")));
    }
    const auto merchants = client::MerchantTable::build(false, settings);
    ASSERT_EQ(merchants.size(), 3);
    EXPECT_EQ(merchants[2].code, QStringLiteral("Quenby"));
}

#ifdef QD_STANDIN_PATH

class StandInProgram : public ::testing::Test {
protected:
    ~StandInProgram() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    void run(const QStringList& arguments) {
        process.setProgram(QStringLiteral(QD_STANDIN_PATH));
        process.setArguments(arguments);
        process.start();
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    QTemporaryDir dir;
    QProcess process;
};

TEST_F(StandInProgram, ServesTheSampleAccountsAndShowsTheSmsCode) {
    const QString data = dir.filePath(QStringLiteral("stand-in.json"));
    run({QStringLiteral("--data"), data, QStringLiteral("--port"), QStringLiteral("0"),
         QStringLiteral("--socket-port"), QStringLiteral("0"), QStringLiteral("--sms-code"),
         QStringLiteral("135790")});
    QByteArray output;
    ASSERT_TRUE(waitUntil(
        [&] {
            output += process.readAllStandardOutput();
            return output.contains("Ready.") || process.state() == QProcess::NotRunning;
        },
        20000))
        << output.toStdString();
    const auto port = QRegularExpression(QStringLiteral("QD_INTRANET_REST_PORT='(\\d+)'"))
                          .match(QString::fromUtf8(output))
                          .captured(1);
    ASSERT_FALSE(port.isEmpty()) << output.toStdString();

    const auto manager = makeLoopbackClient();
    auto post = [&](const char* path, const QJsonObject& body) {
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1%2").arg(port, QLatin1String(path))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        QNetworkReply* reply = manager->post(request, QJsonDocument(body).toJson());
        waitForFinished(reply);
        reply->deleteLater();
        return QJsonDocument::fromJson(reply->readAll()).object();
    };
    const QJsonObject login = post("/auth/loginByPwd", {{"phone", "13800000001"}, {"pwd", "standin123"}});
    EXPECT_EQ(login.value(QStringLiteral("code")).toInt(), 200);
    EXPECT_EQ(login.value(QStringLiteral("data")).toObject().value(QStringLiteral("userId")).toInt(), 1001);

    post("/auth/sendSms", {{"phone", "13800000002"}, {"needRegister", true}});
    EXPECT_TRUE(waitUntil(
        [&] {
            output += process.readAllStandardOutput();
            return output.contains("SMS code 135790 sent to 138****0002");
        },
        5000))
        << output.toStdString();
    // Request bodies never reach the console.
    EXPECT_FALSE(output.contains("\"pwd\"")) << output.toStdString();
}

TEST_F(StandInProgram, ACorruptDataFileStopsItWithAClearErrorAndStaysAsItWas) {
    const QString data = dir.filePath(QStringLiteral("stand-in.json"));
    framework::writeFileAtomically(data, "{\"accounts\": [");
    run({QStringLiteral("--data"), data, QStringLiteral("--port"), QStringLiteral("0"),
         QStringLiteral("--socket-port"), QStringLiteral("0")});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 1);
    const QString error = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(error.contains(data + QStringLiteral(" is not usable stand-in data"))) << error.toStdString();
    EXPECT_EQ(framework::readFile(data), QByteArray("{\"accounts\": ["));
}

#endif

}  // namespace
}  // namespace qd::test
