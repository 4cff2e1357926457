#pragma once

#include <QWidget>

class QStackedLayout;

namespace qd::client {

// The application's one window. Its pages come from the router; until the router's view is
// shown it holds an empty root page.
class MainWindow final : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    QWidget* rootPage() const { return rootPage_; }
    // Shows the router's view in place of the empty root page; the window takes it over.
    void showRoutes(QWidget* view);

private:
    QStackedLayout* pages_ = nullptr;
    QWidget* rootPage_ = nullptr;
};

}  // namespace qd::client
