#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <time.h>

namespace qd::test {

// Puts the process into the time zone `zone` (an IANA name) while it lives, for local-time
// arithmetic across daylight-saving changes.
class LocalZone {
public:
    explicit LocalZone(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), previous_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone() {
        if (had_) {
            qputenv("TZ", previous_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    bool had_;
    QByteArray previous_;
};

}  // namespace qd::test
