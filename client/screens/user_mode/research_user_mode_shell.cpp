#include "client/screens/user_mode/research_user_mode_shell.h"

#include "framework/ui/widgets/backdrops/background_glow.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qd::client {

namespace {

const QColor kBar(0x16, 0x2D, 0x6B);
const QColor kInk(0x1D, 0x29, 0x39);

QLabel* text(const QString& value, int size, const QString& color, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(size);
    font.setWeight(weight);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    label->setText(value);
    label->setToolTip(value);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace

ResearchUserModeShell::ResearchUserModeShell(const QString& title, const QString& subtitle, QWidget* body,
                                             QList<QWidget*> actions, std::function<void()> onExit,
                                             QWidget* parent)
    : QWidget(parent), body_(body) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("userModeBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#userModeBar { background: %1; }").arg(kBar.name()));
    bar->setFixedHeight(64);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(12);
    auto* chip = new QLabel(QStringLiteral("用户模式"), bar);
    chip->setObjectName(QStringLiteral("modeChip"));
    chip->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: rgba(255, 255, 255, 46); border-radius: 10px;"
                       " padding: 3px 10px; font-size: 12px; }"));
    row->addWidget(chip);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* titleLabel = text(title, 16, QStringLiteral("white"), QFont::Bold, bar);
    titleLabel->setObjectName(QStringLiteral("shellTitle"));
    titles->addWidget(titleLabel);
    titles->addWidget(text(subtitle, 12, QStringLiteral("rgba(255, 255, 255, 190)"), QFont::Normal, bar));
    row->addLayout(titles, 1);
    for (QWidget* action : actions) {
        row->addWidget(action);
    }
    auto* exit = new QPushButton(
        framework::svgIcon(framework::materialIconPath(QStringLiteral("lock_outline")), Qt::white),
        QStringLiteral("退出"), bar);
    exit->setObjectName(QStringLiteral("shellExit"));
    exit->setCursor(Qt::PointingHandCursor);
    exit->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: transparent; border: none; padding: 6px 10px;"
                       " font-size: 14px; }"
                       "QPushButton:hover { background: rgba(255, 255, 255, 30); border-radius: 8px; }"));
    connect(exit, &QPushButton::clicked, this, [onExit = std::move(onExit)] {
        if (onExit) {
            onExit();
        }
    });
    row->addWidget(exit);
    column->addWidget(bar);

    auto* under = new QVBoxLayout;
    under->setContentsMargins(20, 16, 20, 16);
    under->setSpacing(16);
    auto* hero = new QWidget(this);
    hero->setObjectName(QStringLiteral("modeHeroCard"));
    hero->setAttribute(Qt::WA_StyledBackground);
    hero->setStyleSheet(
        QStringLiteral("#modeHeroCard { background: rgba(255, 255, 255, 210); border-radius: 20px; }"));
    auto* heroRow = new QHBoxLayout(hero);
    heroRow->setContentsMargins(20, 14, 20, 14);
    heroRow->setSpacing(14);
    heroRow->addWidget(
        new framework::IconView(framework::svgIcon(framework::materialIconPath(QStringLiteral("child_care")),
                                                   QColor(0x43, 0x8A, 0xFF)),
                                40));
    auto* heroTexts = new QVBoxLayout;
    heroTexts->setSpacing(4);
    heroTexts->addWidget(text(title, 18, kInk.name(), QFont::Bold, hero));
    heroTexts->addWidget(text(subtitle, 13, QStringLiteral("#667085"), QFont::Normal, hero));
    heroRow->addLayout(heroTexts, 1);
    under->addWidget(hero);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("modeBodyPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#modeBodyPanel { background: white; border-radius: 20px; }"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(16, 16, 16, 16);
    if (body_) {
        panelLayout->addWidget(body_);
    }
    under->addWidget(panel, 1);
    column->addLayout(under, 1);
}

void ResearchUserModeShell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(0xEE, 0xF4, 0xFF));
    ground.setColorAt(1, QColor(0xF7, 0xF0, 0xFF));
    painter.fillRect(rect(), ground);
    painter.setPen(Qt::NoPen);
    framework::paintSoftDisc(painter, QColor(0x7D, 0xB5, 0xFF), 0.25, QRectF(width() - 260, 40, 320, 320));
    framework::paintSoftDisc(painter, QColor(0xC3, 0xA6, 0xFF), 0.22, QRectF(-80, height() - 260, 300, 300));
}

}  // namespace qd::client
