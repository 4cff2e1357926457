#pragma once

#include <QHash>
#include <QtGlobal>

namespace qd::test {

// Slows down guessing an account's password through the password check: after `maxFailures` wrong
// passwords in a row, checks of that account are refused for `lockMs`; a right password, or the end
// of the refusal, starts the count again. Kept in memory only.
class PasswordCheckThrottle {
public:
    explicit PasswordCheckThrottle(int maxFailures = 5, qint64 lockMs = 60'000)
        : maxFailures_(maxFailures), lockMs_(lockMs) {}

    // Whether a check of `userId` may run at `nowMs`.
    bool allows(qint64 userId, qint64 nowMs);
    // Notes the outcome of a check that ran at `nowMs`.
    void record(qint64 userId, bool matched, qint64 nowMs);

private:
    struct Account {
        int failures = 0;
        qint64 lockedUntilMs = 0;
    };

    int maxFailures_;
    qint64 lockMs_;
    QHash<qint64, Account> accounts_;
};

}  // namespace qd::test
