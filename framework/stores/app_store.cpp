#include "framework/stores/app_store.h"

#include "framework/core/clock.h"
#include "framework/stores/frame_scope.h"

#include <QDateTime>
#include <QPointer>

namespace qd::framework {

namespace {

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// yyyy-MM-dd HH:mm:ss.SSS; a microsecond part would follow when non-zero, but the clock counts
// whole milliseconds.
QString logTimestamp(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

}  // namespace

AppStore::AppStore(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {}

AppStore::~AppStore() = default;

void AppStore::appendLog(const QString& text) {
    if (text.isEmpty() || text.size() > kMaxLogEntryChars) {
        return;
    }
    const QString entry =
        QStringLiteral("\n ----- [") + logTimestamp(clock_.now()) + QStringLiteral("] ----- \n ") + text;
    logs_.update([&](QString& logs) {
        logs.append(entry);
        logEntryLengths_.push_back(entry.size());
        qsizetype drop = 0;
        while (logs.size() - drop > kMaxLogChars) {
            drop += logEntryLengths_.front();
            logEntryLengths_.pop_front();
        }
        if (drop > 0) {
            logs.remove(0, drop);
        }
    });
}

void AppStore::clearLogs() {
    logEntryLengths_.clear();
    logs_.set(QString());
}

void AppStore::setTabIndex(int index) {
    tabIndex_.set(index);
}

void AppStore::setShowNavBar(bool show) {
    applyBoolSafely(showNavBar_, show);
}

void AppStore::setIsSmallScreen(bool value) {
    applyBoolSafely(isSmallScreen_, value);
}

void AppStore::setNetWorkEnabled(bool enabled) {
    networkEnabled_.set(enabled);
}

void AppStore::setKeyboardVisible(bool visible) {
    keyboardVisible_.set(visible);
}

void AppStore::applyBoolSafely(Observable<bool>& field, bool value) {
    // Changing the shell while a page is being built would rebuild it mid-frame.
    FrameScope::runAfterFrame([self = QPointer<AppStore>(this), &field, value] {
        if (self) {
            field.set(value);
        }
    });
}

QString AppStore::description() const {
    return QStringLiteral("logs: ") + logs_.get() + QStringLiteral(",\nupdateChecked: ") +
           boolText(updateChecked_.get()) + QStringLiteral(",\ntabIndex: ") +
           QString::number(tabIndex_.get()) + QStringLiteral(",\nshowNavBar: ") +
           boolText(showNavBar_.get()) + QStringLiteral(",\nsidebarIconOnly: ") +
           boolText(sidebarIconOnly_.get()) + QStringLiteral(",\nisSmallScreen: ") +
           boolText(isSmallScreen_.get()) + QStringLiteral(",\nkeyboardVisible: ") +
           boolText(keyboardVisible_.get()) + QStringLiteral(",\nnetworkEnabled: ") +
           boolText(networkEnabled_.get()) + QStringLiteral(",\nisVirtualMode: ") +
           boolText(isVirtualMode_.get()) + QStringLiteral("\n    ");
}

}  // namespace qd::framework
