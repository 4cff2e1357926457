#pragma once

#include <QString>

#include <stdexcept>

namespace qd::plat {

// Base of every platform service the host registers. A service that cannot work on this machine
// (no radio, no camera, no sound device) stays registered and answers isAvailable() == false, so
// callers can tell "unavailable here" from "not wired".
class PlatformService {
public:
    virtual ~PlatformService() = default;
    virtual bool isAvailable() const { return true; }
};

// A platform call that cannot be served: the service is missing or unavailable on this machine.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

}  // namespace qd::plat
