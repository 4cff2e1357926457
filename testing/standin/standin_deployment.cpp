#include "testing/standin/standin_deployment.h"

namespace qd::test {

QList<std::pair<QString, QString>> standInDeployment(quint16 port, quint16 socketPort) {
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);
    const QString socketUrl = QStringLiteral("ws://127.0.0.1:%1/websocket").arg(socketPort);
    return {
        {QStringLiteral("QD_REST_URL"), origin + QStringLiteral("/api/v1")},
        {QStringLiteral("QD_UPLOAD_URL"), origin + QStringLiteral("/api/v1")},
        {QStringLiteral("QD_SOCKET_URL"), socketUrl},
        {QStringLiteral("QD_PRODUCT_SITE_URL"), origin},
        {QStringLiteral("QD_INTRANET_REST_HOST"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("QD_INTRANET_REST_PORT"), QString::number(port)},
        {QStringLiteral("QD_INTRANET_SOCKET_HOST"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("QD_INTRANET_SOCKET_PORT"), QString::number(socketPort)},
        {QStringLiteral("QD_DEFAULT_MERCHANT"), QStringLiteral("standin")},
        {QStringLiteral("QD_TEST_MERCHANT"), QStringLiteral("standin-trial")},
        {QStringLiteral("QD_MERCHANT_ROWS"), QStringLiteral("1,示范研究中心,standin;2,Quenby 医院,Quenby")},
    };
}

}  // namespace qd::test
