#include "plat/qt/keychain_secure_store.h"

#include "plat/logging.h"

#include <QFileInfo>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace qd::plat {
namespace {

// Errors that mean "no usable keyring here", as opposed to a failure of one entry.
bool isBackendFailure(QKeychain::Error error) {
    switch (error) {
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
        case QKeychain::AccessDenied:
        case QKeychain::OtherError:
            return true;
        default:
            return false;
    }
}

template <class JobT>
QCoro::Task<QKeychain::Error> runJob(JobT* job) {
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job->error();
}

// The keyring services answer on the D-Bus session bus. Without one, asking them only costs the
// time it takes to find out (the keyring libraries are loaded and a connection is tried).
bool sessionBusReachable() {
#ifdef Q_OS_LINUX
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
#else
    return true;
#endif
}

}  // namespace

KeychainSecureStore::KeychainSecureStore(QString serviceName) : serviceName_(std::move(serviceName)) {
    if (!sessionBusReachable()) {
        fallBackToMemory(QStringLiteral("no D-Bus session bus"));
    }
}

void KeychainSecureStore::fallBackToMemory(const QString& reason) {
    if (!memoryOnly_) {
        memoryOnly_ = true;
        qCWarning(lcPlat).noquote() << "System keyring unavailable (" << reason
                                    << "); credentials are kept in memory for this session only";
    }
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    if (memoryOnly_) {
        co_return memory_.contains(key) ? std::optional<QString>(memory_.value(key)) : std::nullopt;
    }
    std::unique_ptr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(serviceName_));
    job->setKey(key);
    const auto error = co_await runJob(job.get());
    if (error == QKeychain::NoError) {
        co_return job->textData();
    }
    if (error == QKeychain::EntryNotFound) {
        co_return std::nullopt;
    }
    if (isBackendFailure(error)) {
        fallBackToMemory(job->errorString());
        co_return memory_.contains(key) ? std::optional<QString>(memory_.value(key)) : std::nullopt;
    }
    throw PlatformError(QStringLiteral("Cannot read credential '%1': %2").arg(key, job->errorString()));
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value) {
    if (!memoryOnly_) {
        std::unique_ptr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(serviceName_));
        job->setKey(key);
        job->setTextData(value);
        const auto error = co_await runJob(job.get());
        if (error == QKeychain::NoError) {
            co_return;
        }
        if (!isBackendFailure(error)) {
            throw PlatformError(
                QStringLiteral("Cannot store credential '%1': %2").arg(key, job->errorString()));
        }
        fallBackToMemory(job->errorString());
    }
    memory_.insert(key, value);
}

QCoro::Task<> KeychainSecureStore::remove(QString key) {
    memory_.remove(key);
    if (memoryOnly_) {
        co_return;
    }
    std::unique_ptr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(serviceName_));
    job->setKey(key);
    const auto error = co_await runJob(job.get());
    if (error == QKeychain::NoError || error == QKeychain::EntryNotFound) {
        co_return;
    }
    if (isBackendFailure(error)) {
        fallBackToMemory(job->errorString());
        co_return;
    }
    throw PlatformError(QStringLiteral("Cannot remove credential '%1': %2").arg(key, job->errorString()));
}

}  // namespace qd::plat
