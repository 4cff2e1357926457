#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace qd::client {

// Diagnostics for start-up measurements and screenshots: when QUILLONDESK_SNAPSHOT names a PNG
// file, the first painted frame of the window is written there, "first-frame" is printed on
// standard output, and the window is closed for good (which ends the process).
class FirstFrameProbe final : public QObject {
    Q_OBJECT
public:
    static constexpr char kEnvironmentVariable[] = "QUILLONDESK_SNAPSHOT";

    // Installs a probe on the window when the variable is set; otherwise does nothing. `closeWindow`
    // closes the window past any close confirmation; without it the window is asked to close.
    static void installIfRequested(QWidget* window, std::function<void()> closeWindow = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FirstFrameProbe(QWidget* window, QString targetPath, std::function<void()> closeWindow);
    void capture();

    QWidget* window_;
    QString targetPath_;
    std::function<void()> closeWindow_;
    bool seen_ = false;
};

}  // namespace qd::client
