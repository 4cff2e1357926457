#pragma once

#include <QString>

#include <memory>

namespace qd::framework {

class AppLogSink;
class DioException;

// Turns transport failures into what the user and the logs see: a "networkError" text for the
// shell's toast and a "sendLog" record, by the kind of failure. The failure itself travels on
// unchanged after this.
class ErrorInterceptor {
public:
    explicit ErrorInterceptor(std::shared_ptr<AppLogSink> appLog);

    void onError(const DioException& error) const;

private:
    void logTimeout(const QString& label, const DioException& error) const;

    std::shared_ptr<AppLogSink> appLog_;
};

}  // namespace qd::framework
