#include "client/screens/account/app_selection_screen.h"

#include "client/screens/account/account_look.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language.h"
#include "framework/stores/language_store.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace qd::client {

using framework::Locator;

namespace {

const quint32 kDefaultColor = 0xFF438AFF;

class EditionCard : public QFrame {
public:
    EditionCard(const framework::Language& language, QWidget* parent) : QFrame(parent), language_(language) {
        setObjectName(QStringLiteral("edition_") + language.code);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(300);
        setStyleSheet(QStringLiteral("#edition_%1 { background: white; border-radius: 15px; }").arg(language.code));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 12);
        auto* top = new QFrame(this);
        top->setObjectName(QStringLiteral("editionTop"));
        top->setFixedHeight(200);
        top->setStyleSheet(
            QStringLiteral("#editionTop { background: #E3F2FD; border-top-left-radius: 15px; "
                           "border-top-right-radius: 15px; }"));
        auto* centre = new QVBoxLayout(top);
        // An edition without a readable icon keeps its blue area empty.
        auto* icon = new framework::IconView(framework::svgIcon(language.icon, QColor(0xFF2196F3)), 80, top);
        icon->setObjectName(QStringLiteral("editionIcon"));
        centre->addWidget(icon, 0, Qt::AlignCenter);
        column->addWidget(top);
        auto* name = new QLabel(language.name, this);
        name->setAlignment(Qt::AlignCenter);
        name->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
        column->addWidget(name);
        column->addSpacing(10);
        auto* description = new QLabel(language.description, this);
        description->setAlignment(Qt::AlignCenter);
        description->setWordWrap(true);
        description->setStyleSheet(QStringLiteral("font-size: 14px; color: grey;"));
        column->addWidget(description);
        column->addStretch();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint())) {
            framework::detachTask(AppSelectionScreen::choose(language_), QStringLiteral("edition choice"));
        }
    }

private:
    framework::Language language_;
};

}  // namespace

AppSelectionScreen::AppSelectionScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AppSelectionScreen"));
    setStyleSheet(QStringLiteral("#AppSelectionScreen { background: white; }"));
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* title = new QLabel(QStringLiteral("切换应用版本"), this);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 24px; font-weight: bold;")
                             .arg(framework::AppColors::mainColor().name()));
    layout->addWidget(title);
    auto* row = new QHBoxLayout;
    const auto languages = Locator::instance().get<framework::LanguageStore>()->languages;
    row->addStretch();
    for (const framework::Language& language : languages) {
        auto* card = new EditionCard(language, this);
        card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        cards_ << card;
        row->addWidget(card);
        row->addStretch();
    }
    layout->addLayout(row);
    layout->addStretch();
}

void AppSelectionScreen::resizeEvent(QResizeEvent* event) {
    for (QWidget* card : cards_) {
        card->setFixedWidth(width() / 4);
    }
    QWidget::resizeEvent(event);
}

QCoro::Task<> AppSelectionScreen::choose(framework::Language language) {
    const auto store = Locator::instance().get<framework::LanguageStore>();
    co_await store->changeLanguage(language.locale, language.code);
    store->initSelectedLanguage = true;
    co_await store->setInitSelectedLanguage();
    framework::AppColors::setMainColor(QColor::fromRgba(language.color.value_or(kDefaultColor)));
    routerGo(Locator::instance().get<framework::AuthStore>()->homePage());
}

}  // namespace qd::client
