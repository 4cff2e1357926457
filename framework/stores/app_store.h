#pragma once

#include "framework/core/observable.h"
#include "framework/data/network/app_log_sink.h"

#include <QObject>
#include <QString>

#include <deque>

namespace qd::framework {

class Clock;

// The process-wide application state that is not tied to an account: the in-application log text,
// the selected sidebar tile, whether the shell shows its sidebar, the screen-size flag, keyboard
// visibility and network reachability. Views bind to the fields; changes go through the actions.
// It is also where the REST client writes its time-out and reply error lines.
class AppStore : public QObject, public AppLogSink {
    Q_OBJECT

public:
    // Entries longer than this are dropped whole.
    static constexpr qsizetype kMaxLogEntryChars = 10000;
    // The log text keeps at most this many UTF-16 units (2 MiB); the oldest entries go first.
    static constexpr qsizetype kMaxLogChars = 1024 * 1024;

    explicit AppStore(Clock& clock, QObject* parent = nullptr);
    ~AppStore() override;

    const Observable<QString>& logs() const { return logs_; }
    // Never changed; kept for the description.
    const Observable<bool>& updateChecked() const { return updateChecked_; }
    const Observable<int>& tabIndex() const { return tabIndex_; }
    const Observable<bool>& showNavBar() const { return showNavBar_; }
    // Never changed; kept for the description.
    const Observable<bool>& sidebarIconOnly() const { return sidebarIconOnly_; }
    const Observable<bool>& isSmallScreen() const { return isSmallScreen_; }
    const Observable<bool>& keyboardVisible() const { return keyboardVisible_; }
    const Observable<bool>& networkEnabled() const { return networkEnabled_; }
    // Never changed; kept for the description.
    const Observable<bool>& isVirtualMode() const { return isVirtualMode_; }

    bool isDesktop() const { return !isSmallScreen_.get(); }

    // Appends one timestamped entry. Empty texts and texts over kMaxLogEntryChars are ignored.
    // The text is shown to the user as it is: callers must not pass tokens, passwords, API keys,
    // signatures or patient data.
    void appendLog(const QString& text) override;
    // Empties the log text (the log dialog's clear button).
    void clearLogs();
    void setTabIndex(int index);
    // Deferred to the end of the frame when called while one is being built (FrameScope).
    void setShowNavBar(bool show);
    // Deferred to the end of the frame when called while one is being built (FrameScope).
    void setIsSmallScreen(bool value);
    void setNetWorkEnabled(bool enabled);
    void setKeyboardVisible(bool visible);

    QString description() const;

private:
    void applyBoolSafely(Observable<bool>& field, bool value);

    Clock& clock_;
    Observable<QString> logs_;
    Observable<bool> updateChecked_{false};
    Observable<int> tabIndex_{0};
    Observable<bool> showNavBar_{true};
    Observable<bool> sidebarIconOnly_{false};
    Observable<bool> isSmallScreen_{true};
    Observable<bool> keyboardVisible_{false};
    Observable<bool> networkEnabled_{true};
    Observable<bool> isVirtualMode_{false};
    // Length of each entry in logs_, oldest first, so that trimming cuts at entry boundaries even
    // when an entry's own text contains the entry header.
    std::deque<qsizetype> logEntryLengths_;
};

}  // namespace qd::framework
