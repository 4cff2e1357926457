#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace qd::test {

// Runs the process in one local time zone for the lifetime of the object (for texts that show
// times in local time), then restores the previous zone.
class FixedTimeZone {
public:
    explicit FixedTimeZone(const char* zone = "Asia/Shanghai")
        : hadZone_(qEnvironmentVariableIsSet("TZ")), previous_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~FixedTimeZone() {
        if (hadZone_) {
            qputenv("TZ", previous_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    FixedTimeZone(const FixedTimeZone&) = delete;
    FixedTimeZone& operator=(const FixedTimeZone&) = delete;

private:
    bool hadZone_;
    QByteArray previous_;
};

}  // namespace qd::test
