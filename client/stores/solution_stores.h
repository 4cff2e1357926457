#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace qd::client {

// The store handed to the root of the view tree beside the others; it holds nothing yet.
class WorkStore : public QObject {
    Q_OBJECT
};

// The configuration modules a user can hold rights on.
enum class ConfigurationModule { Norms, QualityRules, ReportTemplates, InterpretationPhrases, ExportAudit, Unknown };

// The user's rights on one configuration module.
struct ConfigurationCapability {
    ConfigurationModule module = ConfigurationModule::Unknown;
    bool canRead = false;
    bool canEdit = false;
    bool canPublish = false;
    QString reason;
    QString policyVersion;
};

// One norm of the configuration centre, as the norm administration lists it.
struct NormAdminRecord {
    qint64 id = 0;
    QString name;
};

// The user's rights per configuration module. Nothing fills it yet; listeners hear `changed`.
class ConfigurationCapabilityStore : public QObject {
    Q_OBJECT

public:
    const QList<ConfigurationCapability>& capabilities() const { return capabilities_; }
    std::optional<ConfigurationCapability> capabilityOf(ConfigurationModule module) const;
    void notifyListeners() { emit changed(); }

signals:
    void changed();

private:
    QList<ConfigurationCapability> capabilities_;
    bool loading_ = false;
    bool loaded_ = false;
};

// Norm administration over the capability store: each change of the capabilities invalidates a
// pending mutation and, without the right to read norms, empties the list with the error
// "常模管理未接入当前服务".
class NormAdminStore : public QObject {
    Q_OBJECT

public:
    explicit NormAdminStore(ConfigurationCapabilityStore* capabilities, QObject* parent = nullptr);

    bool loading() const { return loading_; }
    const std::optional<QString>& error() const { return error_; }
    const QList<NormAdminRecord>& records() const { return records_; }
    bool mutationPending() const { return mutationRunning_ || mutationSucceeded_; }
    // The three request counters and the mutation counter.
    qint64 listRequests() const { return listRequests_; }
    qint64 detailRequests() const { return detailRequests_; }
    qint64 versionRequests() const { return versionRequests_; }
    qint64 mutationRequests() const { return mutationRequests_; }

    // Drops a pending mutation, stops following the capability store and lets go of its own
    // listeners; the store is unusable afterwards.
    void dispose();
    // `dispose` as a value for callers that pass the operation on; harmless once the store is gone.
    std::function<void()> disposeCallback();

signals:
    void changed();

private:
    void onCapabilitiesChanged();
    void invalidateMutation();

    ConfigurationCapabilityStore* capabilities_;
    QMetaObject::Connection connection_;
    bool loading_ = true;
    std::optional<QString> error_;
    bool mutationRunning_ = false;
    bool mutationSucceeded_ = false;
    std::optional<qint64> mutationRecordId_;
    std::optional<QString> mutationError_;
    std::optional<QString> mutationMessage_;
    qint64 listRequests_ = 0;
    qint64 detailRequests_ = 0;
    qint64 versionRequests_ = 0;
    qint64 mutationRequests_ = 0;
    QList<NormAdminRecord> records_;
};

// The digital-solution screens' stores; they are kept for the process and hold no state anything
// reads yet.
class DigitalSolutionStore : public QObject {
    Q_OBJECT
};
class QualityStore : public QObject {
    Q_OBJECT
};
class LongitudinalStore : public QObject {
    Q_OBJECT
};
class ToolCatalogLoader {};
class ToolCatalogStore : public QObject {
    Q_OBJECT
};
class SolutionDraftStore : public QObject {
    Q_OBJECT
};

}  // namespace qd::client
