#include "client/stores/session_store.h"

#include "client/logging.h"
#include "framework/core/clock.h"
#include "framework/core/uncaught_error.h"
#include "models/api/session_api.h"
#include "tessary/core/session/server_session_codec.h"
#include "tessary/core/session/session_manager.h"
#include "tessary/core/session/session_storage.h"

#include <qcoro/qcorosignal.h>

namespace qd::client {

using tessary::ServerSessionCodec;
using tessary::Session;
using tessary::SessionPtr;

namespace {

constexpr int kAssistantTableType = ServerSessionCodec::kAssistantTableType;

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

// A server record belongs to the asked user, and to the asked twin when one is asked for.
bool belongsTo(const models::UserSession& record, qint64 userId, qint64 twinId) {
    return record.userId == userId && (twinId < 0 || record.twinId == twinId);
}

}  // namespace

// ---- Binding -------------------------------------------------------------------------------------

SessionSyncBinding::SessionSyncBinding(tessary::SessionManager* manager, Listener listener, QString sandboxId,
                                       std::function<void(SessionSyncBinding&)> onDispose)
    : managerKey_(manager),
      manager_(manager),
      listener_(std::move(listener)),
      sandboxId_(std::move(sandboxId)),
      onDispose_(std::move(onDispose)) {}

SessionSyncBinding::~SessionSyncBinding() = default;

void SessionSyncBinding::trackSessionId(const QString& sessionId) {
    trackedSessionIds_.insert(sessionId);
}

void SessionSyncBinding::dispose() {
    if (disposed_) {
        return;
    }
    disposed_ = true;
    if (onDispose_) {
        // The store may let go of this binding while detaching it.
        const auto onDispose = std::move(onDispose_);
        onDispose(*this);
    }
}

// ---- Store ---------------------------------------------------------------------------------------

struct SessionStore::Pending {
    framework::TimerHandle timer;
    Upload upload;
};

SessionStore::SessionStore(std::shared_ptr<models::SessionApi> api, tessary::SessionStorage& storage,
                           framework::Clock& clock, qint64 product)
    : api_(std::move(api)), storage_(storage), clock_(clock), product_(product) {}

SessionStore::~SessionStore() = default;

bool SessionStore::isEmpty() const {
    return !isLoading_.get() && sessions_.get().isEmpty();
}

std::optional<models::UserSession> SessionStore::latestSession() const {
    const auto& list = sessions_.get();
    return list.isEmpty() ? std::nullopt : std::optional(list.first());
}

tessary::SessionUserContext SessionStore::contextOf(qint64 userId, qint64 twinId) {
    const tessary::SessionUserContext context{product_, twinId, userId};
    if (!contexts_.contains(context)) {
        contexts_.append(context);
    }
    return context;
}

QCoro::Task<> SessionStore::initialize(qint64 userId, qint64 twinId) {
    tableType_ = kAssistantTableType;
    co_await loadSessions(userId, twinId);
}

QCoro::Task<> SessionStore::loadSessions(qint64 userId, qint64 twinId) {
    if (isLoading_.get()) {
        co_return;
    }
    const auto self = shared_from_this();
    isLoading_.set(true);
    errorMessage_.set(std::nullopt);
    std::optional<QString> failure;
    try {
        const auto page = co_await api_->querySessionPage(userId, twinId, 1, tableType_);
        QList<models::UserSession> list;
        int foreign = 0;
        for (const models::UserSession& record : page.result.value_or(QList<models::UserSession>{})) {
            if (belongsTo(record, userId, twinId)) {
                list.append(record);
            } else {
                ++foreign;
            }
        }
        if (foreign > 0) {
            qCWarning(lcClient).noquote() << QStringLiteral("Dropped %1 server sessions of another account").arg(foreign);
        }
        framework::ObservableBatch batch;
        batch.set(sessions_, list);
        batch.set(currentPage_, 1);
        batch.set(hasMore_, page.hasMore());
        batch.set(isOffline_, false);
        qCInfo(lcClient).noquote() << QStringLiteral("Loaded %1 sessions from server").arg(list.size());
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (failure) {
        qCWarning(lcClient).noquote() << "Failed to load sessions from server: " + *failure;
        errorMessage_.set(failure);
        co_await loadLocalFallback(userId, twinId);
        isOffline_.set(true);
    }
    isLoading_.set(false);
}

QCoro::Task<> SessionStore::loadLocalFallback(qint64 userId, qint64 twinId) {
    try {
        const QList<Session> local = co_await storage_.loadAllSessions(contextOf(userId, twinId));
        if (local.isEmpty()) {
            co_return;
        }
        QList<models::UserSession> list;
        list.reserve(local.size());
        for (const Session& session : local) {
            list.append(toUserSession(ServerSessionCodec::encode(session, tableType_, std::nullopt)));
            list.last().userId = userId;
        }
        sessions_.set(std::move(list));
        qCInfo(lcClient).noquote() << QStringLiteral("Loaded %1 sessions from local fallback").arg(local.size());
    } catch (const std::exception& error) {
        qCCritical(lcClient).noquote() << "Failed to load local fallback sessions: " + errorText(error);
    }
}

QCoro::Task<SessionPtr> SessionStore::restoreSession(qint64 userId, qint64 twinId, QString sessionId) {
    const auto self = shared_from_this();
    const tessary::SessionUserContext context = contextOf(userId, twinId);
    // A failing local read reaches the caller.
    if (auto local = co_await storage_.loadSession(sessionId, context)) {
        if (!local->messages.isEmpty()) {
            qCDebug(lcClient).noquote() << "Restored session from local cache: " + sessionId;
            co_return std::make_shared<Session>(std::move(*local));
        }
        qCWarning(lcClient).noquote() << "Local session cache is empty, fallback to cloud restore: " + sessionId;
    }
    try {
        qCInfo(lcClient).noquote() << "Fetching session from cloud: " + sessionId;
        auto record = co_await api_->querySessionByUuid(userId, twinId, sessionId);
        if (!record) {
            qCWarning(lcClient).noquote() << "Session not found in cloud: " + sessionId;
            co_return SessionPtr();
        }
        if (!belongsTo(*record, userId, twinId)) {
            qCWarning(lcClient).noquote() << "Refused a cloud session of another account: " + sessionId;
            co_return SessionPtr();
        }
        auto session = std::make_shared<Session>(toSession(*record, sessionId, clock_));
        if (session->messages.isEmpty() && record->id > 0) {
            const auto full = co_await api_->querySessionById(record->id);
            if (full && belongsTo(*full, userId, twinId)) {
                session = std::make_shared<Session>(toSession(*full, sessionId, clock_));
            }
        }
        // Whatever the record's detail says, the copy is kept in the asked context.
        session->product = context.product;
        session->userId = context.userId;
        session->twinId = context.twinId;
        co_await storage_.saveSession(session);
        qCInfo(lcClient).noquote() << QStringLiteral("Session restored and cached locally: %1 (%2 messages)")
                                          .arg(sessionId)
                                          .arg(session->messages.size());
        co_return session;
    } catch (const std::exception& error) {
        qCCritical(lcClient).noquote() << "Failed to restore session from cloud: " + errorText(error);
    }
    co_return SessionPtr();
}

void SessionStore::dispose() {
    for (auto& [id, pending] : pending_) {
        pending->timer.cancel();
    }
    pending_.clear();
    running_.clear();
    queued_.clear();
    for (const tessary::SessionUserContext& context : std::as_const(contexts_)) {
        framework::detachTask(
            [](tessary::SessionStorage& storage, tessary::SessionUserContext context,
               const framework::Clock& clock) -> QCoro::Task<> {
                try {
                    co_await tessary::cleanUpOldLocalSessions(storage, context, clock);
                } catch (const std::exception& error) {
                    qCWarning(lcClient).noquote() << "Failed to cleanup old local sessions: " + errorText(error);
                }
            }(storage_, context, clock_),
            QStringLiteral("the clean-up of old local sessions"));
    }
}

// ---- Upload --------------------------------------------------------------------------------------

std::shared_ptr<SessionSyncBinding> SessionStore::attachToSessionManager(tessary::SessionManager& manager,
                                                                         QString sandboxId,
                                                                         std::function<qint64()> twinIdSupplier,
                                                                         std::function<qint64()> userIdSupplier) {
    if (const auto it = bindings_.find(&manager); it != bindings_.end()) {
        const auto previous = it->second;
        previous->dispose();
    }
    const std::weak_ptr<SessionStore> weakStore = weak_from_this();
    auto bindingSlot = std::make_shared<std::weak_ptr<SessionSyncBinding>>();
    auto listener = std::make_shared<const std::function<QCoro::Task<>(SessionPtr)>>(
        [weakStore, bindingSlot, twinIdSupplier = std::move(twinIdSupplier),
         userIdSupplier = std::move(userIdSupplier)](SessionPtr session) -> QCoro::Task<> {
            const auto store = weakStore.lock();
            const auto binding = bindingSlot->lock();
            if (!store || !binding || binding->isDisposed() || !session) {
                co_return;
            }
            const qint64 userId = session->userId >= 1 ? session->userId : userIdSupplier();
            const qint64 twinId = session->twinId >= 1 ? session->twinId : twinIdSupplier();
            if (userId < 0 && twinId < 0) {
                qCWarning(lcClient).noquote()
                    << QStringLiteral("Skipping cloud sync schedule: invalid userId=%1 twinId=%2").arg(userId).arg(twinId);
                co_return;
            }
            binding->trackSessionId(session->id);
            store->scheduleUpsert(-1, userId, twinId, session);
        });
    std::shared_ptr<SessionSyncBinding> binding(new SessionSyncBinding(
        &manager, listener, sandboxId, [weakStore](SessionSyncBinding& detached) {
            if (const auto store = weakStore.lock()) {
                store->detach(detached);
            }
        }));
    *bindingSlot = binding;
    bindings_[&manager] = binding;
    manager.addSessionSavedListener(listener);
    qCDebug(lcClient).noquote()
        << QStringLiteral("SessionStore attached to SessionManager via multicast (tableType=%1, sandbox=%2)")
               .arg(kAssistantTableType)
               .arg(sandboxId);
    return binding;
}

void SessionStore::detach(SessionSyncBinding& binding) {
    const auto it = bindings_.find(binding.managerKey_);
    if (it == bindings_.end() || it->second.get() != &binding) {
        return;
    }
    const auto keep = it->second;
    bindings_.erase(it);
    for (const QString& id : std::as_const(binding.trackedSessionIds_)) {
        cancelPending(id);
    }
    if (binding.manager_) {
        binding.manager_->removeSessionSavedListener(binding.listener_);
    }
    qCDebug(lcClient).noquote() << "SessionStore detached from SessionManager (sandbox=" + binding.sandboxId_ + ")";
}

void SessionStore::cancelPending(const QString& sessionId) {
    if (const auto it = pending_.find(sessionId); it != pending_.end()) {
        it->second->timer.cancel();
        pending_.erase(it);
    }
}

void SessionStore::scheduleUpsert(qint64 recordId, qint64 userId, qint64 twinId, SessionPtr session) {
    const QString id = session->id;
    cancelPending(id);
    auto pending = std::make_unique<Pending>();
    pending->upload = Upload{recordId, userId, twinId, std::move(session), std::nullopt};
    pending->timer = clock_.callAfter(kUploadDelayMs, this, [this, id] {
        const auto it = pending_.find(id);
        if (it == pending_.end()) {
            return;
        }
        // The handle dies with the entry; that is allowed from inside its own callback.
        Upload upload = std::move(it->second->upload);
        pending_.erase(it);
        framework::detachTask(upsertSession(upload.recordId, upload.userId, upload.twinId,
                                            std::move(upload.session), std::nullopt),
                              QStringLiteral("the session upload"));
    });
    pending_[id] = std::move(pending);
}

QCoro::Task<> SessionStore::flushUpsert(qint64 recordId, qint64 userId, qint64 twinId, SessionPtr session,
                                        std::optional<qint64> keyId) {
    cancelPending(session->id);
    co_await upsertSession(recordId, userId, twinId, std::move(session), keyId);
}

QCoro::Task<> SessionStore::upsertSession(qint64 recordId, qint64 userId, qint64 twinId, SessionPtr session,
                                          std::optional<qint64> keyId) {
    const auto self = shared_from_this();
    if (userId < 0 && twinId < 0) {
        qCWarning(lcClient).noquote() << QStringLiteral("Skipping cloud sync: invalid userId=%1 twinId=%2 for session %3")
                                             .arg(userId)
                                             .arg(twinId)
                                             .arg(session->id);
        co_return;
    }
    const QString id = session->id;
    Upload upload{recordId, userId, twinId, std::move(session), keyId};
    if (running_.contains(id)) {
        // Runs after the one under way, with the latest state asked for.
        qCDebug(lcClient).noquote() << "Session already syncing, queued: " + id;
        queued_.insert(id, std::move(upload));
        co_return;
    }
    running_.insert(id);
    for (;;) {
        co_await runUpload(std::move(upload));
        const auto next = queued_.find(id);
        if (next == queued_.end() || !running_.contains(id)) {
            break;
        }
        upload = std::move(next.value());
        queued_.erase(next);
    }
    running_.remove(id);
    emit uploadSettled(id);
}

QCoro::Task<> SessionStore::runUpload(Upload upload) {
    const Session& session = *upload.session;
    try {
        const tessary::ServerSessionFields fields =
            ServerSessionCodec::encode(session, kAssistantTableType, upload.keyId);
        if (!fields.prompts.isEmpty() && fields.keyId < 1) {
            qCWarning(lcClient).noquote() << "Skipping kivo session cloud sync: missing keyId for session " + session.id;
            co_return;
        }
        models::SessionApi::SaveArgs args;
        args.id = upload.recordId;
        args.uuid = fields.uuid;
        args.title = fields.title;
        args.model = fields.model;
        args.prompts = fields.prompts;
        args.message = fields.message;
        args.keyId = fields.keyId;
        args.detail = fields.detail;
        args.userId = upload.userId;
        args.twinId = upload.twinId;
        co_await api_->saveSession(std::move(args));
        mergeIntoList(session, upload.userId, fields.keyId);
        qCDebug(lcClient).noquote() << "Session upserted to server: " + session.id;
    } catch (const std::exception& error) {
        qCWarning(lcClient).noquote() << "Session server upsert failed (non-critical): " + session.id + " - " +
                                             errorText(error);
    }
}

void SessionStore::mergeIntoList(const Session& session, qint64 userId, std::optional<qint64> keyId) {
    models::UserSession entry = toUserSession(ServerSessionCodec::encode(session, kAssistantTableType, keyId));
    entry.userId = userId;
    sessions_.update([&](QList<models::UserSession>& list) {
        for (models::UserSession& existing : list) {
            if (existing.uuid == session.id) {
                existing = std::move(entry);
                return;
            }
        }
        list.prepend(std::move(entry));
    });
}

QCoro::Task<> SessionStore::flushPendingUploads() {
    const auto self = shared_from_this();
    std::vector<Upload> uploads;
    for (auto& [id, pending] : pending_) {
        pending->timer.cancel();
        uploads.push_back(std::move(pending->upload));
    }
    pending_.clear();
    if (!uploads.empty()) {
        qCInfo(lcClient).noquote() << QStringLiteral("Flushing %1 pending session uploads").arg(uploads.size());
    }
    for (Upload& upload : uploads) {
        co_await upsertSession(upload.recordId, upload.userId, upload.twinId, std::move(upload.session),
                               upload.keyId);
    }
    while (!running_.isEmpty()) {
        co_await qCoro(this, &SessionStore::uploadSettled);
    }
}

// ---- Record mapping ------------------------------------------------------------------------------

models::UserSession SessionStore::toUserSession(const tessary::ServerSessionFields& fields) {
    return models::UserSession(fields.uuid, fields.prompts, fields.message, fields.model, fields.tableType,
                               fields.keyId, fields.detail, fields.createTime, fields.title, fields.twinId);
}

Session SessionStore::toSession(const models::UserSession& record, const QString& sessionId,
                                const framework::Clock& clock) {
    return ServerSessionCodec::decodeSession(sessionId, record.title, record.prompts, record.detail,
                                             record.createTime, record.twinId, record.userId, clock);
}

}  // namespace qd::client
