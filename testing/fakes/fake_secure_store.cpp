#include "testing/fakes/fake_secure_store.h"

namespace qd::test {

void FakeSecureStore::checkFailure() {
    if (failNext_) {
        failNext_ = false;
        throw plat::PlatformError(QStringLiteral("credential store failed"));
    }
}

QCoro::Task<std::optional<QString>> FakeSecureStore::read(QString key) {
    checkFailure();
    const auto it = entries_.constFind(key);
    co_return it == entries_.constEnd() ? std::nullopt : std::optional<QString>(it.value());
}

QCoro::Task<> FakeSecureStore::write(QString key, QString value) {
    checkFailure();
    entries_.insert(key, value);
    co_return;
}

QCoro::Task<> FakeSecureStore::remove(QString key) {
    checkFailure();
    entries_.remove(key);
    co_return;
}

}  // namespace qd::test
