#include "client/praxis/research_praxis_service.h"

#include "framework/core/completion.h"
#include "framework/core/locator.h"

#include <QPointer>

#include <exception>

namespace qd::client {

ResearchPraxisService::ResearchPraxisService(QObject* parent) : QObject(parent) {}

ResearchPraxisService::~ResearchPraxisService() {
    if (database_) {
        database_->dispose();
    }
}

bool ResearchPraxisService::isSynchronizing() const {
    return running_ != nullptr;
}

void ResearchPraxisService::notify() {
    if (!disposed_) {
        emit changed();
    }
}

void ResearchPraxisService::attachDatabase(std::shared_ptr<PraxisDatabaseHandle> database,
                                           std::optional<QString> releaseLabel) {
    if (disposed_) {
        if (database) {
            database->dispose();
        }
        return;
    }
    if (database_ && database_ != database) {
        database_->dispose();
    }
    database_ = std::move(database);
    releaseLabel_ = std::move(releaseLabel);
    notify();
}

void ResearchPraxisService::startSynchronization(std::function<QCoro::Task<>()> work) {
    if (disposed_ || running_) {
        return;
    }
    running_ = std::make_shared<framework::Completion>();
    state_ = ResearchPraxisState::Syncing;
    notify();
    drive(QPointer<ResearchPraxisService>(this), running_, std::move(work));
}

QCoro::Task<> ResearchPraxisService::drive(QPointer<ResearchPraxisService> self,
                                           std::shared_ptr<framework::Completion> run,
                                           std::function<QCoro::Task<>()> work) {
    std::optional<QString> failure;
    try {
        co_await work();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("synchronisation failed");
    }
    if (self && self->running_ == run) {
        self->running_.reset();
        self->lastError_ = failure;
        if (!self->disposed_) {
            self->state_ = failure ? ResearchPraxisState::Degraded : ResearchPraxisState::Active;
        }
        self->notify();
    }
    run->complete();
}

QCoro::Task<> ResearchPraxisService::synchronize() {
    if (!running_) {
        co_return;
    }
    co_await framework::Completion::Awaiter(running_);
}

void ResearchPraxisService::dispose() {
    disposed_ = true;
    if (database_) {
        database_->dispose();
        database_.reset();
    }
    disconnect(this, &ResearchPraxisService::changed, nullptr, nullptr);
}

void ResearchPraxisService::teardown(framework::Locator& locator) {
    if (!locator.isRegistered<ResearchPraxisService>()) {
        return;
    }
    std::shared_ptr<ResearchPraxisService> service;
    if (locator.isReady<ResearchPraxisService>()) {
        service = locator.get<ResearchPraxisService>();
    }
    locator.unregister<ResearchPraxisService>();
    if (service) {
        service->dispose();
    }
}

}  // namespace qd::client
