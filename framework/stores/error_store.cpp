#include "framework/stores/error_store.h"

#include "framework/core/clock.h"
#include "framework/core/logging.h"

namespace qd::framework {

ErrorStore::ErrorStore(Clock& clock, QObject* parent)
    : QObject(parent),
      countChanges_(observe(errorMessage_, nullptr, [this] { ++changeCount_; })),
      resetReaction_(
          clock, kResetDelayMs, {&errorMessage_}, [this] { return changeCount_; },
          [this](const quint64&) { reset(errorMessage_.get()); }) {}

ErrorStore::~ErrorStore() = default;

void ErrorStore::reset(const QString& /*value*/) {
    qCDebug(lcFramework) << "calling reset";
    errorMessage_.set(QString());
}

void ErrorStore::dispose() {
    resetReaction_.dispose();
}

QString ErrorStore::description() const {
    return QStringLiteral("errorMessage: ") + errorMessage_.get() + QStringLiteral("\n    ");
}

}  // namespace qd::framework
