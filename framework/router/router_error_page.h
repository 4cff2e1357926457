#pragma once

#include <QWidget>

namespace qd::framework {

// The router's built-in page for a location it cannot show: "Page Not Found", the reason, and a
// button back to the start location "/".
class RouterErrorPage final : public QWidget {
    Q_OBJECT

public:
    RouterErrorPage(const QString& location, const QString& message, QWidget* parent = nullptr);

    const QString& location() const { return location_; }
    const QString& message() const { return message_; }

signals:
    // The button was pressed.
    void homeRequested();

private:
    QString location_;
    QString message_;
};

}  // namespace qd::framework
