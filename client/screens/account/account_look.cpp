#include "client/screens/account/account_look.h"

#include "framework/core/application.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/backdrops/background_glow.h"
#include "framework/ui/widgets/icons/app_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <QVariantAnimation>

namespace qd::client {

WarmBackdrop::WarmBackdrop(bool smallDiscs, QWidget* parent) : QWidget(parent), small_(smallDiscs) {
    setAttribute(Qt::WA_StyledBackground, false);
}

void WarmBackdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0xFFFFF2E3));
    gradient.setColorAt(0.48, QColor(0xFFFFF8EE));
    gradient.setColorAt(1, QColor(0xFFF4F9F6));
    painter.fillRect(rect(), gradient);
    painter.setPen(Qt::NoPen);
    const double w = width();
    const double h = height();
    if (small_) {
        framework::paintSoftDisc(painter, account_palette::accent, 0.12, QRectF(-40, -70, 200, 200));
        framework::paintSoftDisc(painter, QColor(0xFFDE9A58), 0.16, QRectF(w + 40 - 160, 120, 160, 160));
        framework::paintSoftDisc(painter, QColor(0xFF7BAF9F), 0.16, QRectF(24, h + 80 - 220, 220, 220));
    } else {
        framework::paintSoftDisc(painter, account_palette::accent, 0.12, QRectF(-40, -80, 220, 220));
        framework::paintSoftDisc(painter, QColor(0xFFDE9A58), 0.16, QRectF(w + 50 - 180, 120, 180, 180));
        framework::paintSoftDisc(painter, QColor(0xFF7BAF9F), 0.16, QRectF(30, h + 90 - 260, 260, 260));
    }
}

BusyDots::BusyDots(int size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size * 2, size);
    auto* cycle = new QVariantAnimation(this);
    cycle->setObjectName(QStringLiteral("busyDotsCycle"));
    cycle->setDuration(1400);
    cycle->setStartValue(0.0);
    cycle->setEndValue(1.0);
    cycle->setLoopCount(-1);
    connect(cycle, &QVariantAnimation::valueChanged, this, [this](const QVariant& phase) {
        phase_ = phase.toDouble();
        update();
    });
    cycle->start();
}

double BusyDots::lift(int index) const {
    // Each dot rises and falls over two fifths of the cycle, starting a fifth of a cycle after the one before.
    const double local = phase_ - index * 0.2;
    if (local < 0 || local > 0.4) {
        return 0;
    }
    return std::sin(local / 0.4 * std::numbers::pi);
}

void BusyDots::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(framework::AppColors::mainColor());
    const double diameter = height() / 4.0;
    const double gap = (width() - 3 * diameter) / 4.0;
    for (int i = 0; i < 3; ++i) {
        const double x = gap + i * (diameter + gap);
        const double y = height() - diameter - lift(i) * (height() - diameter);
        painter.drawEllipse(QRectF(x, y, diameter, diameter));
    }
}

QVBoxLayout* centredCard(QWidget* backdrop, int maxWidth, int radius) {
    auto* outer = new QVBoxLayout(backdrop);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(backdrop);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    outer->addWidget(scroll);
    auto* area = new QWidget;
    scroll->setWidget(area);
    auto* rows = new QVBoxLayout(area);
    auto* columns = new QHBoxLayout;
    rows->addStretch();
    rows->addLayout(columns);
    rows->addStretch();
    auto* card = new QFrame(area);
    card->setObjectName(QStringLiteral("accountCard"));
    card->setMaximumWidth(maxWidth);
    card->setStyleSheet(QStringLiteral("#accountCard { background: rgba(255,255,255,235); border-radius: %1px; }")
                            .arg(radius));
    columns->addStretch();
    columns->addWidget(card, 1);
    columns->addStretch();
    // The card grows from 96 % of its width to full width as the screen opens.
    auto* scaleIn = new QVariantAnimation(card);
    scaleIn->setObjectName(QStringLiteral("cardScaleIn"));
    scaleIn->setDuration(420);
    scaleIn->setEasingCurve(QEasingCurve::OutCubic);
    scaleIn->setStartValue(0.96);
    scaleIn->setEndValue(1.0);
    // Never narrower than the content needs: a fixed-width row would otherwise be cut while it grows.
    QObject::connect(scaleIn, &QVariantAnimation::valueChanged, card, [card, maxWidth](const QVariant& scale) {
        card->setMaximumWidth(std::max(qRound(maxWidth * scale.toDouble()), card->minimumSizeHint().width()));
    });
    card->setMaximumWidth(qRound(maxWidth * 0.96));
    scaleIn->start();
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(12);
    return column;
}

QLabel* headingLabel(const QString& text, int size, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: bold; background: transparent;")
                             .arg(account_palette::heading.name())
                             .arg(size));
    label->setWordWrap(true);
    return label;
}

QLabel* bodyLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px; background: transparent;").arg(account_palette::body.name()));
    label->setWordWrap(true);
    return label;
}

QPushButton* primaryButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setMinimumHeight(54);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: "
                                         "14px; font-size: 16px; font-weight: bold; }")
                              .arg(framework::AppColors::mainColor().name()));
    return button;
}

QPushButton* refuseButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setMinimumHeight(54);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1; "
                                         "border-radius: 14px; font-size: 16px; }")
                              .arg(account_palette::refuse.name()));
    return button;
}

QPushButton* linkButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; "
                                         "padding: 0; }")
                              .arg(account_palette::accent.name()));
    return button;
}

QPushButton* backToLoginButton(const QString& text, QWidget* owner) {
    auto* back = new QPushButton(text, owner);
    back->setObjectName(QStringLiteral("backButton"));
    back->setFlat(true);
    back->setCursor(Qt::PointingHandCursor);
    back->setToolTip(QStringLiteral("返回"));
    back->setIcon(framework::appIcon(framework::AppIcon::chevronLeft, account_palette::heading));
    back->setIconSize(QSize(22, 22));
    back->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; "
                                       "font-size: 16px; padding: 6px; }")
                            .arg(account_palette::heading.name()));
    QObject::connect(back, &QPushButton::clicked, owner, [] { routerGo(QStringLiteral("/login")); });
    return back;
}

QHBoxLayout* backToLoginBar(const QString& title, int titleSize, QWidget* owner) {
    auto* bar = new QHBoxLayout;
    bar->addWidget(backToLoginButton({}, owner));
    auto* heading = headingLabel(title, titleSize, owner);
    heading->setObjectName(QStringLiteral("barTitle"));
    bar->addWidget(heading, 1);
    return bar;
}

QString digitsOnly(const QString&, const QString& newText) {
    QString kept;
    for (const QChar c : newText) {
        if (c >= u'0' && c <= u'9') {
            kept += c;
        }
    }
    return kept;
}

QString passwordCharacters(const QString& oldText, const QString& newText) {
    static const QRegularExpression allowed(QStringLiteral("^[a-zA-Z0-9!@#$%^&*()_+={}\\[\\]:;\"<>,.?/-]*$"));
    return allowed.match(newText).hasMatch() ? newText : oldText;
}

void routerGo(const QString& path) { framework::Application::emitEvent(QStringLiteral("routerGo"), path); }

void routerPush(const QString& path) { framework::Application::emitEvent(QStringLiteral("routerPush"), path); }

void toast(const QString& text) { framework::Application::emitEvent(QStringLiteral("toast"), text); }

}  // namespace qd::client
