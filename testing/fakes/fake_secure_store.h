#pragma once

#include "plat/services/secure_store.h"

#include <QHash>

namespace qd::test {

// In-memory credential store; entries() lets tests check that a secret went here and nowhere else.
class FakeSecureStore final : public plat::SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    bool isPersistent() const override { return true; }

    const QHash<QString, QString>& entries() const { return entries_; }
    void failNext(bool fail) { failNext_ = fail; }

private:
    void checkFailure();

    QHash<QString, QString> entries_;
    bool failNext_ = false;
};

}  // namespace qd::test
