// quillondesk-standin: the local stand-in backend. Serves the account, start-up and framework
// endpoints and the websocket gate on 127.0.0.1 and keeps its accounts in a data file, so that the
// application can be started and signed in to without the real backend.

#include "framework/core/errors.h"
#include "testing/rest_gateway.h"
#include "testing/standin/standin_backend.h"
#include "testing/standin/standin_deployment.h"
#include "testing/standin/standin_gate.h"
#include "testing/websocket_peer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

namespace {

using qd::test::StandInBackend;

constexpr quint16 kDefaultPort = 18881;
constexpr quint16 kDefaultSocketPort = 18882;

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

quint16 portOption(const QCommandLineParser& parser, const QString& name, quint16 fallback) {
    if (!parser.isSet(name)) {
        return fallback;
    }
    bool ok = false;
    const uint port = parser.value(name).toUInt(&ok);
    if (!ok || port > 65535) {
        throw qd::framework::Error(QStringLiteral("--%1 must be a port (0: any free one)").arg(name));
    }
    return quint16(port);
}

// Shell lines that set the application's deployment settings; the values hold no single quote.
void printEnvironment(QTextStream& o, quint16 port, quint16 socketPort) {
    for (const auto& [name, value] : qd::test::standInDeployment(port, socketPort)) {
        o << "export " << name << "='" << value << "'\n";
    }
    o.flush();
}

void printBanner(const StandInBackend& backend, const qd::test::RestGateway& gateway,
                 const qd::test::WebSocketPeer& peer) {
    QTextStream& o = out();
    o << "Quillondesk stand-in backend\n"
      << "  REST gateway : " << gateway.baseUrl() << "\n"
      << "  websocket    : " << peer.url().toString() << "\n"
      << "  agreements   : " << gateway.origin() << "/user.html, " << gateway.origin() << "/private.html\n"
      << "  data file    : " << backend.dataFile() << "\n"
      << "  SMS code     : " << backend.settings().smsCode << " (for every number, valid "
      << backend.settings().smsCodeLifetimeMs / 60000 << " minutes after it is requested)\n"
      << "  new accounts : "
      << (backend.settings().autoApprove ? "admitted at once" : "wait for review (status 5)") << "\n"
      << "Sample accounts (password \"standin123\", unless QD_STANDIN_SAMPLE_PASSWORD was set when the data "
         "file was made):\n";
    for (const auto& sample : StandInBackend::sampleAccounts()) {
        o << "  " << sample.phone << "  " << QString::fromUtf8(sample.account).leftJustified(11) << " type "
          << sample.type << ", status " << sample.status << "  " << QString::fromUtf8(sample.nickName)
          << "\n";
    }
    o << "Point the application here with these deployment settings:\n";
    printEnvironment(o, gateway.port(), peer.port());
    o << "Ready." << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillondesk-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in for the Quillondesk backend."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("port"),
         QStringLiteral("REST port on 127.0.0.1 (default %1; 0: any free one).").arg(kDefaultPort),
         QStringLiteral("port")},
        {QStringLiteral("socket-port"),
         QStringLiteral("Websocket port on 127.0.0.1 (default %1).").arg(kDefaultSocketPort),
         QStringLiteral("port")},
        {QStringLiteral("data"), QStringLiteral("Data file (default: stand-in.json in the data folder)."),
         QStringLiteral("file")},
        {QStringLiteral("sms-code"), QStringLiteral("The SMS code, six digits (or QD_STANDIN_SMS_CODE)."),
         QStringLiteral("code")},
        {QStringLiteral("auto-approve"),
         QStringLiteral("New accounts are admitted at once instead of waiting for review.")},
        {QStringLiteral("print-env"),
         QStringLiteral("Print the shell lines that point the application at the given ports, and exit.")},
    });
    parser.process(app);

    try {
        const quint16 port = portOption(parser, QStringLiteral("port"), kDefaultPort);
        const quint16 socketPort = portOption(parser, QStringLiteral("socket-port"), kDefaultSocketPort);
        if (parser.isSet(QStringLiteral("print-env"))) {
            printEnvironment(out(), port, socketPort);
            return 0;
        }
        qd::test::StandInSettings settings = qd::test::StandInSettings::load();
        if (parser.isSet(QStringLiteral("sms-code"))) {
            settings.smsCode = parser.value(QStringLiteral("sms-code")).trimmed();
            if (!qd::test::StandInSettings::isValidSmsCode(settings.smsCode)) {
                throw qd::framework::Error(QStringLiteral("--sms-code must be six digits"));
            }
        }
        settings.autoApprove = settings.autoApprove || parser.isSet(QStringLiteral("auto-approve"));
        const QString dataFile = parser.isSet(QStringLiteral("data"))
                                     ? parser.value(QStringLiteral("data"))
                                     : QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                           .filePath(QStringLiteral("stand-in.json"));

        StandInBackend backend(settings, dataFile);
        qd::test::RestGateway gateway(port);
        qd::test::WebSocketPeer peer(socketPort);
        backend.install(gateway);
        qd::test::StandInGate gate(peer, backend);

        QObject::connect(&backend, &StandInBackend::requestAnswered,
                         [](const QByteArray& method, const QString& path, int code) {
                             out() << method << ' ' << path << " -> " << code << Qt::endl;
                         });
        QObject::connect(&backend, &StandInBackend::smsCodeSent,
                         [](const QString& phone, const QString& code) {
                             out() << "SMS code " << code << " sent to " << phone << Qt::endl;
                         });
        QObject::connect(&gate, &qd::test::StandInGate::verified, [](qint64 userId, bool accepted) {
            out() << "websocket verification of account " << userId << (accepted ? " accepted" : " refused")
                  << Qt::endl;
        });

        printBanner(backend, gateway, peer);
        return app.exec();
    } catch (const qd::framework::Error& error) {
        err() << "quillondesk-standin: " << error.message() << Qt::endl;
        return 1;
    }
}
