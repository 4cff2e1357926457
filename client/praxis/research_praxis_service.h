#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qd::framework {
class Completion;
class Locator;
}  // namespace qd::framework

namespace qd::client {

// The open local praxis knowledge base, as the service holds it.
class PraxisDatabaseHandle {
public:
    virtual ~PraxisDatabaseHandle() = default;
    // Closes the database; the handle is not used afterwards.
    virtual void dispose() = 0;
};

enum class ResearchPraxisState {
    // Nothing loaded yet.
    Idle,
    Syncing,
    Active,
    // A local snapshot is usable but the last synchronisation failed.
    Degraded,
    // No snapshot could be opened.
    Failed,
};

// The shell's change-notifying handle on the account's local praxis knowledge base, for the
// creative bench. Lives for one account session: the per-account teardown disposes it
// (teardown()). The creative bench and the teardown consult it only when the service locator
// holds one.
class ResearchPraxisService : public QObject {
    Q_OBJECT

public:
    explicit ResearchPraxisService(QObject* parent = nullptr);
    ~ResearchPraxisService() override;

    ResearchPraxisState state() const { return state_; }
    const std::optional<QString>& releaseLabel() const { return releaseLabel_; }
    const std::optional<QString>& lastError() const { return lastError_; }
    bool hasDatabase() const { return database_ != nullptr; }
    bool isDisposed() const { return disposed_; }
    bool isSynchronizing() const;

    // Hands over the open database and the label of its snapshot.
    void attachDatabase(std::shared_ptr<PraxisDatabaseHandle> database, std::optional<QString> releaseLabel);

    // Runs `work` as the synchronisation in progress: the state is Syncing while it runs, then
    // Active, or Degraded with its failure text. Ignored while one runs or after dispose().
    void startSynchronization(std::function<QCoro::Task<>()> work);
    // Completes when the synchronisation in progress has finished; at once when none runs.
    QCoro::Task<> synchronize();

    // Sets the disposed flag, closes and forgets the database and ends change notification.
    void dispose();

    // The per-account teardown's step: when `locator` holds a service, unregisters it and then
    // disposes it; nothing otherwise.
    static void teardown(framework::Locator& locator);

signals:
    void changed();

private:
    static QCoro::Task<> drive(QPointer<ResearchPraxisService> self,
                               std::shared_ptr<framework::Completion> run,
                               std::function<QCoro::Task<>()> work);
    void notify();

    ResearchPraxisState state_ = ResearchPraxisState::Idle;
    std::optional<QString> releaseLabel_;
    std::optional<QString> lastError_;
    std::shared_ptr<PraxisDatabaseHandle> database_;
    // Completes when the synchronisation in progress ends; null while none runs.
    std::shared_ptr<framework::Completion> running_;
    bool disposed_ = false;
};

}  // namespace qd::client
