#pragma once

#include <QWidget>

class QStackedLayout;

namespace qd::client {

// The application's one window. Its pages come from the router; until then it holds an empty
// root page.
class MainWindow final : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    QWidget* rootPage() const { return rootPage_; }

private:
    QStackedLayout* pages_ = nullptr;
    QWidget* rootPage_ = nullptr;
};

}  // namespace qd::client
