#include "client/app/main_window.h"

#include <QStackedLayout>

namespace qd::client {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    pages_ = new QStackedLayout(this);
    pages_->setContentsMargins(0, 0, 0, 0);
    rootPage_ = new QWidget(this);
    rootPage_->setObjectName(QStringLiteral("rootPage"));
    rootPage_->setAutoFillBackground(true);
    pages_->addWidget(rootPage_);
}

void MainWindow::showRoutes(QWidget* view) {
    pages_->addWidget(view);
    pages_->setCurrentWidget(view);
}

}  // namespace qd::client
