#include "widgets/date/date_range_field.h"

#include "framework/core/uncaught_error.h"
#include "framework/ui/theme/theme_data.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/utils/date_util.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace qd::widgets {

DateRangeField::DateRangeField(RangePickerBuilder pickerBuilder, RangeFieldDecoration decoration,
                               std::optional<DateRange> selectedRange,
                               std::function<void(const std::optional<DateRange>&)> onRangeSelected,
                               ShowPicker showPicker, QWidget* parent)
    : QWidget(parent),
      pickerBuilder_(std::move(pickerBuilder)),
      decoration_(std::move(decoration)),
      selectedRange_(std::move(selectedRange)),
      onRangeSelected_(std::move(onRangeSelected)),
      showPicker_(std::move(showPicker)) {
    setObjectName(QStringLiteral("dateRangeField"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void DateRangeField::setSelectedRange(const std::optional<DateRange>& range) {
    selectedRange_ = range;
    update();
}

QString DateRangeField::text() const {
    if (!selectedRange_) {
        return framework::formatDateRange(std::nullopt, std::nullopt);
    }
    return framework::formatDateRange(selectedRange_->start, selectedRange_->end);
}

QSize DateRangeField::sizeHint() const {
    return QSize(320, 48);
}

void DateRangeField::paintEvent(QPaintEvent*) {
    const auto& theme = framework::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Underline border: a line at the bottom whose box has rounded top corners.
    p.setPen(QPen(decoration_.underlineColor, 1));
    p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    QFont font = this->font();
    if (hintVisible() && !decoration_.hintText.isEmpty()) {
        font.setPixelSize(12);
        p.setFont(font);
        p.setPen(theme.hintColor.isValid() ? theme.hintColor : QColor(0, 0, 0, 153));
        p.drawText(QRectF(12, 2, width() - 24, 16), Qt::AlignLeft | Qt::AlignVCenter, decoration_.hintText);
    }
    font.setPixelSize(16);
    font.setWeight(QFont::Medium);
    p.setFont(font);
    const QColor text = theme.textTheme.bodyLarge.color.isValid() ? theme.textTheme.bodyLarge.color
                                                                  : theme.colorScheme.onSurface;
    p.setPen(text);
    p.drawText(QRectF(0, hintVisible() ? 14 : 0, width(), height() - (hintVisible() ? 14 : 0)),
               Qt::AlignCenter, this->text());
}

void DateRangeField::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        framework::detachTask(generateOnTap(this, showPicker_, pickerBuilder_),
                              QStringLiteral("date range field"));
    }
}

void DateRangeField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        framework::detachTask(generateOnTap(this, showPicker_, pickerBuilder_),
                              QStringLiteral("date range field"));
        return;
    }
    QWidget::keyPressEvent(event);
}

QCoro::Task<> DateRangeField::generateOnTap(QPointer<DateRangeField> field, ShowPicker showPicker,
                                            RangePickerBuilder pickerBuilder) {
    if (!showPicker) {
        co_return;
    }
    const std::optional<DateRange> result = co_await showPicker(field.data(), pickerBuilder);
    if (field != nullptr && field->onRangeSelected_) {
        field->onRangeSelected_(result);
    }
}

}  // namespace qd::widgets
