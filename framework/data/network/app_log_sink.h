#pragma once

#include <QString>

namespace qd::framework {

// The in-application log text (kept by the application store): time-out lines, reply error
// lines and, in the internal environment, recorded API failures.
class AppLogSink {
public:
    virtual ~AppLogSink() = default;

    virtual void appendLog(const QString& line) = 0;
};

}  // namespace qd::framework
