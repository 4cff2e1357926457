#pragma once

#include "plat/platform_service.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::plat {

// The secure credential store (session tokens, API keys). Secrets never go to a plain file: when
// the system keyring cannot be reached they are kept in memory for this run only, and
// isPersistent() says so.
class SecureStore : public PlatformService {
public:
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
    virtual bool isPersistent() const = 0;
};

}  // namespace qd::plat
