#include "framework/ui/widgets/containers/empty.h"
#include "framework/ui/theme/color_ops.h"

#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"

#include <QVBoxLayout>

namespace qd::framework {

Empty::Empty(const QString& message, Options options, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    column_ = new QWidget(page);
    auto* layout = new QVBoxLayout(column_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (options.padding) {
        layout->addSpacing(int(options.paddingTop));
    }
    icon_ = new IconView(appIcon(AppIcon::smileOutline, withAlpha(Palette::grey(), 0.6)), 30, column_);
    layout->addWidget(icon_, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    message_ = new TextLabel(message, {{}, 14, 400, Palette::grey()}, column_);
    message_->setAlignment(Qt::AlignCenter);
    layout->addWidget(message_, 0, Qt::AlignHCenter);
    if (options.padding) {
        layout->addSpacing(24);
    }
    outer->addWidget(column_, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    setWidget(page);
}

QSize Empty::sizeHint() const { return column_->sizeHint() + QSize(2, 2); }

}  // namespace qd::framework
