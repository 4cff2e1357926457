#include "framework/ui/widgets/lists/title_action_row.h"
#include "framework/ui/theme/color_ops.h"

#include "framework/ui/widgets/box/decorated_box.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace qd::framework {

TitleActionRow::TitleActionRow(const QString& title, const QList<QWidget*>& actions, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new TextLabel(title, {{}, 20, 700, QColor()}, this);
    label->setMaxLines(1);
    row->addWidget(label, 1);
    for (QWidget* action : actions) {
        row->addWidget(action);
    }
}

CompactStatItemWidget::CompactStatItemWidget(const QString& label, const QString& value, const QIcon& icon,
                                             const QColor& color, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* square = new DecoratedBox(new IconView(icon, 20), this);
    square->setDecoration({withAlpha(color, 0.1), {}, CornerRadii::all(12), {}});
    square->setPadding(EdgeInsets::all(8));
    square->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(square);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* valueLabel = new TextLabel(value, {{}, 18, 700, QColor()}, this);
    valueLabel->setMaxLines(1);
    column->addWidget(valueLabel);
    auto* labelLabel = new TextLabel(label, {{}, 12, 400, Palette::grey600()}, this);
    labelLabel->setMaxLines(1);
    column->addWidget(labelLabel);
    row->addLayout(column, 1);
}

EmptyAppBar::EmptyAppBar(QWidget* parent) : QWidget(parent) {
    setFixedSize(0, 0);
}

AppIconWidget::AppIconWidget(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    follow();
}

int AppIconWidget::sideFor(const QSize& window) { return int(std::lround(0.2 * std::min(window.width(), window.height()))); }

QSize AppIconWidget::sizeHint() const {
    const int side = sideFor(window() != nullptr ? window()->size() : QSize());
    return {side, side};
}

bool AppIconWidget::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        follow();
    }
    return QWidget::event(event);
}

bool AppIconWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize) {
        setFixedSize(sizeHint());
    }
    return QWidget::eventFilter(watched, event);
}

void AppIconWidget::follow() {
    if (window_ != window()) {
        if (window_) {
            window_->removeEventFilter(this);
        }
        window_ = window();
        if (window_ != this) {
            window_->installEventFilter(this);
        }
    }
    setFixedSize(sizeHint());
}

void AppIconWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    static const QImage icon = QImageReader(QStringLiteral(":/assets/icons/ic_appicon.png")).read();
    painter.drawImage(QRectF(rect()), icon);
}

}  // namespace qd::framework
