#include "client/shell/sidebar.h"

#include "client/shell/shell_account.h"
#include "client/shell/sidebar_tile_view.h"
#include "client/shell/tab_controller.h"
#include "framework/core/application.h"
#include "framework/stores/app_store.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/theme/color_ops.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/icons/app_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace qd::client {

namespace {

const QString kRefreshLanguage = QStringLiteral("refreshLanguage");

QLabel* svgLabel(const QString& path, QSize size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(framework::renderSvg(path, size, label->devicePixelRatioF()));
    label->setFixedSize(size);
    return label;
}

// A circular crop of `source`, or of a drawn person when it is null.
QPixmap circularAvatar(const QPixmap& source, int size, qreal ratio) {
    QPixmap out(QSize(size, size) * ratio);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, size, size));
    painter.setClipPath(circle);
    if (!source.isNull()) {
        painter.drawPixmap(QRect(0, 0, size, size),
                           source.scaled(QSize(size, size) * ratio, Qt::KeepAspectRatioByExpanding,
                                         Qt::SmoothTransformation));
    } else {
        painter.fillRect(QRectF(0, 0, size, size),
                         framework::withAlpha(framework::AppColors::mainColor(), 0.15));
        const int glyph = size * 6 / 10;
        painter.drawPixmap(
            (size - glyph) / 2, (size - glyph) / 2,
            framework::tintedIcon(framework::materialIconPath(QStringLiteral("people_outline")),
                                  QSize(glyph, glyph), framework::AppColors::mainColor(), ratio));
    }
    return out;
}

}  // namespace

SidebarHeader::SidebarHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sidebarHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 20, 0, 20);
    row->setSpacing(5);
    row->addStretch();
    row->addWidget(svgLabel(QString::fromLatin1(kBrandLogo), QSize(48, 48), this));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("sidebarTitle"));
    const framework::TextStyle& style = framework::currentTheme().textTheme.titleMedium;
    title_->setFont(style.applyTo(title_->font()));
    column->addWidget(title_);
    column->addWidget(svgLabel(QString::fromLatin1(kCorvath), QSize(80, 14), this));
    row->addLayout(column);
    row->addStretch();
    setResearcherText(QString());
}

void SidebarHeader::setResearcherText(const QString& text) {
    researcher_ = text;
    title_->setText(title());
}

QString SidebarHeader::title() const {
    return QStringLiteral("Quillon") + researcher_;
}

FooterWidget::FooterWidget(ShellAccount& account, QWidget* parent) : QWidget(parent), account_(account) {
    setObjectName(QStringLiteral("sidebarFooter"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(10);
    avatar_ = new QLabel(this);
    avatar_->setFixedSize(kAvatarSize, kAvatarSize);
    row->addWidget(avatar_);

    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    nickName_ = new QLabel(this);
    nickName_->setFont(framework::currentTheme().textTheme.bodySmall.applyTo(nickName_->font()));
    userType_ = new QLabel(this);
    QFont small = userType_->font();
    small.setPointSize(12);
    userType_->setFont(small);
    userType_->setStyleSheet(QStringLiteral("color: grey;"));
    column->addStretch();
    column->addWidget(nickName_);
    column->addWidget(userType_);
    column->addStretch();
    row->addLayout(column, 1);

    settings_ = new QLabel(this);
    settings_->setPixmap(
        framework::tintedIcon(framework::materialIconPath(QStringLiteral("settings_outlined")), QSize(22, 22),
                              Qt::gray, devicePixelRatioF()));
    row->addWidget(settings_);

    profile_ = framework::observe(account_.profileChanged(), this, [this] { refresh(); });
    refresh();
}

void FooterWidget::refresh() {
    nickName_->setText(account_.nickName());
    userType_->setText(account_.userTypeStr());
    // Only local and compiled-in pictures load here; any other address shows the drawn person.
    const QString avatar = account_.avatar();
    QPixmap picture;
    if (!avatar.startsWith(QLatin1String("http"))) {
        picture.load(avatar);
    }
    avatar_->setPixmap(circularAvatar(picture, kAvatarSize, devicePixelRatioF()));
}

QString FooterWidget::nickName() const {
    return nickName_->text();
}

QString FooterWidget::userType() const {
    return userType_->text();
}

void FooterWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit profileRequested();
    }
}

Sidebar::Sidebar(Environment environment, QWidget* parent) : QWidget(parent), env_(std::move(environment)) {
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    column->setSpacing(0);
    header_ = new SidebarHeader(this);
    column->addWidget(header_);
    tilesLayout_ = new QVBoxLayout;
    tilesLayout_->setSpacing(kTileGap);
    column->addLayout(tilesLayout_);
    column->addStretch(1);
    footer_ = new FooterWidget(*env_.account, this);
    column->addWidget(footer_);
    connect(footer_, &FooterWidget::profileRequested, this, [this] {
        if (env_.openProfile) {
            env_.openProfile();
        }
    });

    if (env_.researcherText) {
        header_->setResearcherText(env_.researcherText());
    }
    tiles_ = framework::observe(env_.controller->tiles(), this, [this] { rebuildTiles(); });
    selection_ =
        framework::observe(env_.controller->appStore()->tabIndex(), this, [this] { updateHighlight(); });
    framework::Application::on(kRefreshLanguage, framework::EventListener(this, &Sidebar::onRefreshLanguage),
                               {.multi = true});
    rebuildTiles();
}

Sidebar::~Sidebar() {
    framework::Application::off(kRefreshLanguage,
                                framework::EventListener(this, &Sidebar::onRefreshLanguage));
}

void Sidebar::onRefreshLanguage() {
    if (!isVisible()) {
        return;
    }
    if (env_.researcherText) {
        header_->setResearcherText(env_.researcherText());
    }
    env_.controller->refreshTiles();
}

void Sidebar::rebuildTiles() {
    for (const QPointer<SidebarTileView>& view : tileViews_) {
        delete view.data();
    }
    tileViews_.clear();
    const QList<framework::SideBarTiles>& tiles = env_.controller->tiles().get();
    for (int i = 0; i < tiles.size(); ++i) {
        auto* view = new SidebarTileView(tiles.at(i), this);
        connect(view, &SidebarTileView::tapped, this, [this, i] { env_.controller->onTabChanged(i); });
        tilesLayout_->addWidget(view);
        tileViews_.emplace_back(view);
    }
    updateHighlight();
}

void Sidebar::updateHighlight() {
    const int highlighted = env_.controller->highlightedIndex();
    for (std::size_t i = 0; i < tileViews_.size(); ++i) {
        if (tileViews_[i]) {
            tileViews_[i]->setHighlighted(int(i) == highlighted);
        }
    }
}

void Sidebar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || refreshQueued_) {
        return;
    }
    // Every time the sidebar comes back (first frame, or the navigation bar switched on again) it
    // reads the permissions (cached after the first query) and its tiles again, since an edition
    // change while it was hidden went past it.
    refreshQueued_ = true;
    QPointer<Sidebar> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->refreshQueued_ = false;
            self->env_.controller->loadPermissionsAndRefresh();
        }
    });
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const framework::ColorScheme& colors = framework::currentTheme().colorScheme;
    painter.fillRect(rect(), colors.surface);
    painter.fillRect(rect(), framework::withAlpha(framework::AppColors::mainColor(), 0.08));
}

void Sidebar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
}

}  // namespace qd::client
