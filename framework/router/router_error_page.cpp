#include "framework/router/router_error_page.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qd::framework {

RouterErrorPage::RouterErrorPage(const QString& location, const QString& message, QWidget* parent)
    : QWidget(parent), location_(location), message_(message) {
    setObjectName(QStringLiteral("routerErrorPage"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(16);

    auto* title = new QLabel(QStringLiteral("Page Not Found"), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);

    auto* reason = new QLabel(message, this);
    reason->setObjectName(QStringLiteral("routerErrorMessage"));
    reason->setWordWrap(true);
    reason->setAlignment(Qt::AlignCenter);
    reason->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* home = new QPushButton(QStringLiteral("Go to home page"), this);
    home->setObjectName(QStringLiteral("routerErrorHome"));
    connect(home, &QPushButton::clicked, this, &RouterErrorPage::homeRequested);

    layout->addWidget(title);
    layout->addWidget(reason);
    layout->addWidget(home, 0, Qt::AlignCenter);
}

}  // namespace qd::framework
