#include "tessary/widgets/core/bottom_sheet.h"

#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "tessary/widgets/chat_view_kit.h"

#include <QBoxLayout>

namespace qd::tessary {

QWidget* bottomSheetFrame(QWidget* content) {
    const framework::ColorScheme& colors = kit::scheme();
    framework::BoxDecoration handleLook;
    handleLook.fill = kit::withAlpha(colors.onSurfaceVariant, 0.4);
    handleLook.radii = framework::CornerRadii::all(2);
    auto* handle = kit::box(new QWidget, handleLook, framework::EdgeInsets::all(0));
    handle->setFixedSize(36, 4);
    handle->setObjectName(QStringLiteral("drag-handle"));
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(handle, 0, Qt::AlignHCenter);
    layout->addWidget(content, 1);
    framework::BoxDecoration sheet;
    sheet.fill = colors.surface;
    sheet.radii = framework::CornerRadii{20, 20, 0, 0};
    return kit::box(column, sheet, framework::EdgeInsets{16, 10, 16, 16});
}

QCoro::Task<QVariant> openBottomSheet(QWidget* context, QWidget* sheet, qreal heightFactor) {
    framework::ModalOverlayOptions options;
    options.placement = [heightFactor](const QRect& area, QWidget*) {
        const int width = std::min(area.width(), 760);
        const int height = int(area.height() * heightFactor);
        return QRect(area.left() + (area.width() - width) / 2, area.bottom() + 1 - height, width, height);
    };
    co_return co_await framework::ModalOverlay::open(context, sheet, true, options);
}

}  // namespace qd::tessary
