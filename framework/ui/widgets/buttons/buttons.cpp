#include "framework/ui/widgets/buttons/buttons.h"

#include "framework/ui/widgets/buttons/progress_circle.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/text/text_label.h"

#include <QHBoxLayout>

#include <algorithm>

namespace qd::framework {

IconTextButton::IconTextButton(std::function<void()> action, const QIcon& icon, const QString& label,
                               Options options, QWidget* parent)
    : PaintedButton(parent) {
    const QColor color = options.mainColor.value_or(palette().color(QPalette::ButtonText));
    setBoxDecoration({Qt::transparent, {}, CornerRadii::all(16), {}});
    setContentPadding(EdgeInsets::symmetric(12, 8));
    setOverlayColor(color);
    iconView_ = new IconView(icon, options.iconSize, this);
    progress_ = new ProgressCircle(options.iconSize, this);
    progress_->setColor(color);
    progress_->setStrokeWidth(std::max<qreal>(2, options.iconSize / 10));
    addChild(iconView_);
    addChild(progress_);
    row()->addSpacing(5);
    TextStyle style{{}, options.fontSize.value_or(16), 500, color};
    addChild(new TextLabel(label, style, this));
    if (options.mainAxisSize == qd::framework::MainAxisSize::max) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    connect(this, &QAbstractButton::clicked, this, [this, action] {
        if (!busy_ && action) {
            action();
        }
    });
    setBusy(options.busy);
}

void IconTextButton::setBusy(bool busy) {
    busy_ = busy;
    setEnabled(!busy);
    iconView_->setVisible(!busy);
    progress_->setVisible(busy);
}

TextElevatedButton::TextElevatedButton(const QString& label, std::function<void()> action, qreal padding,
                                       QWidget* parent)
    : PaintedButton(parent) {
    setBoxDecoration({AppColors::mainColor(), {}, CornerRadii::all(12), elevationShadows(5)});
    // The raised button's own padding, plus the label's when asked for.
    setContentPadding(EdgeInsets::symmetric(24 + std::max<qreal>(0, padding), 12));
    setMinimumBoxSize(QSize(64, 48));
    setOverlayColor(Qt::white);
    label_ = new TextLabel(label, {{}, 16, 600, Palette::white()}, this);
    label_->setMaxLines(1);
    label_->setAlignment(Qt::AlignCenter);
    addChild(label_);
    connect(this, &QAbstractButton::clicked, this, [action] {
        if (action) {
            action();
        }
    });
}

IconTextElevatedButton::IconTextElevatedButton(std::function<void()> action, QWidget* parent)
    : PaintedButton(parent) {
    setBoxDecoration({AppColors::mainColor(), {}, CornerRadii::all(12), elevationShadows(5)});
    setContentPadding(EdgeInsets::symmetric(20, 12));
    setMinimumBoxSize(QSize(64, 48));
    setOverlayColor(Qt::white);
    addChild(new IconView(appIcon(AppIcon::print, Palette::white()), 24, this));
    row()->addSpacing(5);
    addChild(new TextLabel(QStringLiteral("下载pdf"), {{}, 16, 600, Palette::white()}, this));
    connect(this, &QAbstractButton::clicked, this, [action] {
        if (action) {
            action();
        }
    });
}

TabItem::TabItem(bool selected, int index, const QString& label, std::function<void(int)> onTap, Options options,
                 QWidget* parent)
    : PaintedButton(parent) {
    const QColor fill = selected ? options.selectedBgColor.value_or(Palette::lightBlueAccent()) : Palette::white();
    CornerRadii radii;
    if (options.isFirst) {
        radii = CornerRadii::left(20);
    } else if (options.isLast) {
        radii = CornerRadii::right(20);
    }
    setBoxDecoration({fill, {}, radii, {}});
    setContentPadding(EdgeInsets::symmetric(20, 8));
    setChecked(selected);
    label_ = new TextLabel(label, {{}, 14, 400, selected ? Palette::white() : Palette::grey()}, this);
    label_->setMaxLines(1);
    addChild(label_);
    connect(this, &QAbstractButton::clicked, this, [index, onTap] {
        if (onTap) {
            onTap(index);
        }
    });
}

}  // namespace qd::framework
