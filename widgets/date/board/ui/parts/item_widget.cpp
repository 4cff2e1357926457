#include "widgets/date/board/ui/parts/item_widget.h"

#include "framework/ui/theme/text_style.h"
#include "framework/ui/theme/theme_data.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "widgets/date/board/options/board_option.h"

#include <QApplication>
#include <QEasingCurve>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace qd::widgets {

namespace {

constexpr int kInset = 8;
constexpr int kRadius = 12;
constexpr int kDragThreshold = 4;

QColor withAlpha(QColor c, double opacity) {
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}

QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

}  // namespace

ItemWidget::ItemWidget(std::shared_ptr<BoardPickerItemOption> option, std::function<void(int)> onSelected,
                       std::function<bool()> isKeyboardOpen, bool isWide, framework::Clock& clock,
                       QWidget* parent)
    : QWidget(parent),
      option_(std::move(option)),
      onSelected_(std::move(onSelected)),
      isKeyboardOpen_(std::move(isKeyboardOpen)),
      isWide_(isWide),
      clock_(clock),
      items_(option_->itemMap()),
      selectedIndex_(option_->selectedIndex()),
      position_(option_->selectedIndex()),
      field_(new QLineEdit(this)),
      scroll_(new QVariantAnimation(this)),
      correct_(new QVariantAnimation(this)) {
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setObjectName(QStringLiteral("pickerWheel"));

    field_->setObjectName(QStringLiteral("pickerWheelField"));
    field_->setAlignment(Qt::AlignCenter);
    field_->setFrame(false);
    field_->setMaxLength(option_->type() == DateType::year ? 4 : 2);
    field_->setInputMethodHints(Qt::ImhDigitsOnly);
    field_->setText(QString::number(option_->value()));
    field_->setCursorPosition(field_->text().size());
    field_->hide();
    field_->installEventFilter(this);
    applyFieldStyle();
    connect(field_, &QLineEdit::textEdited, this, &ItemWidget::onChangeText);
    connect(field_, &QLineEdit::returnPressed, this, [this] { field_->clearFocus(); });

    scroll_->setDuration(kScrollMs);
    scroll_->setEasingCurve(QEasingCurve::InQuad);
    connect(scroll_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setPosition(v.toDouble()); });
    connect(scroll_, &QVariantAnimation::finished, this, [this] {
        if (reportWhenResting_) {
            reportWhenResting_ = false;
            onSelected_(selectedIndex_);
        }
    });

    correct_->setDuration(300);
    correct_->setStartValue(0.0);
    correct_->setEndValue(1.0);
    connect(correct_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(correct_, &QVariantAnimation::finished, this, [this] {
        if (correct_->direction() == QAbstractAnimation::Forward) {
            correct_->setDirection(QAbstractAnimation::Backward);
            correct_->start();
        }
    });

    option_->attachView(this);
}

ItemWidget::~ItemWidget() {
    if (option_->view() == this) {
        option_->attachView(nullptr);
    }
    field_->removeEventFilter(this);
}

QSize ItemWidget::sizeHint() const {
    return QSize(80, wheelCount() * kItemHeight);
}

QSize ItemWidget::minimumSizeHint() const {
    return QSize(40, kItemHeight * 3);
}

QRect ItemWidget::wheelRect() const {
    const int h = wheelCount() * kItemHeight;
    return QRect(kInset, (height() - h) / 2, width() - 2 * kInset, h);
}

QRect ItemWidget::bandRect() const {
    return QRect(kInset, (height() - kItemHeight) / 2, width() - 2 * kInset, kItemHeight);
}

QColor ItemWidget::bandColor() const {
    const auto& theme = framework::currentTheme();
    const QColor base = BoardDateTimeOptions::foregroundColor(theme);
    const QColor red = withAlpha(QColor::fromRgba(0xFFFF5252), 0.8);
    const double t =
        correct_->state() == QAbstractAnimation::Running ? correct_->currentValue().toDouble() : 0.0;
    return mix(base, red, t);
}

bool ItemWidget::isFlashing() const {
    return correct_->state() == QAbstractAnimation::Running;
}

bool ItemWidget::isScrolling() const {
    return scroll_->state() == QAbstractAnimation::Running || dragging_;
}

void ItemWidget::applyFieldStyle() {
    const auto& theme = framework::currentTheme();
    framework::TextStyle style;
    style.fontSize = 17;
    style.fontWeight = 700;
    style.color = BoardDateTimeOptions::textColor(theme);
    field_->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0 0 4px 2px; %1 }")
            .arg(style.css()));
}

void ItemWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        applyFieldStyle();
    }
    QWidget::changeEvent(event);
}

void ItemWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    field_->setGeometry(bandRect());
}

void ItemWidget::paintEvent(QPaintEvent*) {
    const auto& theme = framework::currentTheme();
    const QColor text = BoardDateTimeOptions::textColor(theme);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(bandColor());
    p.drawRoundedRect(bandRect(), kRadius, kRadius);

    const QRect wheel = wheelRect();
    p.setClipRect(wheel);
    const double centre = wheel.center().y() + 0.5;
    QFont font = this->font();
    for (int i = 0; i < items_.size(); ++i) {
        const double offset = (i - position_) * kItemHeight;
        if (std::abs(offset) > wheel.height() / 2.0 + kItemHeight) {
            continue;
        }
        // A shallow drum: entries away from the band shrink a little and move towards it.
        const double angle = std::clamp(offset / (kItemHeight * 8.0), -1.2, 1.2);
        const double y = centre + std::sin(angle) * kItemHeight * 8.0;
        const double scale = 0.75 + 0.25 * std::cos(angle);
        const bool selected = i == selectedIndex_;
        framework::TextStyle style;
        style.fontWeight = 700;
        style.fontSize = selected ? 17 : 14;
        p.setFont(style.applyTo(font));
        QColor colour = selected ? text : withAlpha(text, 0.4);
        if (selected && showTextField_) {
            colour = Qt::transparent;
        }
        p.setPen(colour);
        p.save();
        p.translate(wheel.center().x() + 0.5, y);
        p.scale(1.0, scale);
        p.drawText(QRectF(-wheel.width() / 2.0, -kItemHeight / 2.0, wheel.width(), kItemHeight),
                   Qt::AlignCenter, QString::number(items_.at(i)));
        p.restore();
    }
}

void ItemWidget::setPosition(double position) {
    position_ = position;
    const int nearest = std::clamp(int(std::lround(position)), 0, std::max(0, int(items_.size()) - 1));
    if (nearest != selectedIndex_) {
        onChange(nearest);
    }
    update();
}

void ItemWidget::animateTo(int index, bool report) {
    if (index < 0 || index >= int(option_->itemMap().size()) || index >= int(items_.size())) {
        return;
    }
    selectedIndex_ = index;
    scroll_->stop();
    reportWhenResting_ = report;
    if (std::abs(position_ - index) < 1e-9) {
        position_ = index;
        bringTextToValue();
        update();
        if (report) {
            reportWhenResting_ = false;
            onSelected_(selectedIndex_);
        }
        return;
    }
    scroll_->setStartValue(position_);
    scroll_->setEndValue(double(index));
    scroll_->start();
    update();
}

void ItemWidget::onChange(int index) {
    selectedIndex_ = index;
    update();
    if (fieldHasFocus()) {
        textSyncTimer_.cancel();
        if (!field_->text().isEmpty()) {
            textSyncTimer_ = clock_.callAfter(kTextSyncDelayMs, this, [this] { bringTextToValue(); });
        }
    } else {
        bringTextToValue();
    }
}

void ItemWidget::bringTextToValue() {
    if (selectedIndex_ >= 0 && selectedIndex_ < items_.size()) {
        const QString digits = QString::number(items_.at(selectedIndex_));
        if (field_->text() != digits) {
            field_->setText(digits);
        }
    }
    textSyncTimer_.cancel();
}

std::optional<int> ItemWidget::convertTextToIndex(const QString& text) const {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    const qsizetype index = items_.indexOf(value);
    return index < 0 ? -1 : int(index);
}

void ItemWidget::onChangeText(const QString& text) {
    typingTimer_.cancel();
    const auto index = convertTextToIndex(text);
    if (index && *index >= 0) {
        const int target = *index;
        typingTimer_ = clock_.callAfter(kTypingDelayMs, this, [this, target] { animateTo(target, true); });
    }
}

void ItemWidget::changeText(const QString& text) {
    auto index = convertTextToIndex(text);
    if (!index) {
        setFieldText(QString::number(option_->value()));
        bringTextToValue();
        index = selectedIndex_;
    }
    if (*index == selectedIndex_) {
        return;
    }
    if (*index == -1) {
        bringTextToValue();
        flashCorrection();
        index = selectedIndex_;
    }
    animateTo(*index, false);
    onSelected_(*index);
}

void ItemWidget::flashCorrection() {
    correct_->stop();
    correct_->setDirection(QAbstractAnimation::Forward);
    correct_->start();
}

void ItemWidget::updateState(const QList<int>& items, int index) {
    items_ = items;
    if (!items_.isEmpty() && position_ > items_.size() - 1) {
        position_ = items_.size() - 1;
    }
    if (index != selectedIndex_) {
        animateTo(index, false);
    }
    update();
}

QString ItemWidget::fieldText() const {
    return field_->text();
}

void ItemWidget::setFieldText(const QString& text) {
    field_->setText(text);
    field_->setCursorPosition(text.size());
}

bool ItemWidget::fieldHasFocus() const {
    return field_->hasFocus();
}

void ItemWidget::focusField() {
    showTextField_ = true;
    field_->show();
    field_->setFocus(Qt::OtherFocusReason);
    update();
}

void ItemWidget::unfocusField() {
    field_->clearFocus();
}

void ItemWidget::focusListener() {
    changeText(field_->text());
    if (field_->hasFocus() && !showTextField_) {
        showTextField_ = true;
        field_->show();
        update();
    }
}

bool ItemWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The sheet's listener (the year check) runs before the wheel's own.
        option_->notifyFocusChanged();
        focusListener();
    }
    return QWidget::eventFilter(watched, event);
}

void ItemWidget::updateFocusNode() {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus->objectName() != field_->objectName()) {
        setFocus(Qt::MouseFocusReason);
    }
}

void ItemWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pressed_ = true;
    dragging_ = false;
    pressY_ = int(event->position().y());
    pressPosition_ = position_;
    updateFocusNode();
    event->accept();
}

void ItemWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) {
        return;
    }
    const int dy = int(event->position().y()) - pressY_;
    if (!dragging_ && std::abs(dy) >= kDragThreshold) {
        dragging_ = true;
        scroll_->stop();
        reportWhenResting_ = false;
    }
    if (dragging_) {
        const double last = std::max(0.0, double(items_.size() - 1));
        setPosition(std::clamp(pressPosition_ - double(dy) / kItemHeight, 0.0, last));
    }
    event->accept();
}

void ItemWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_) {
        return;
    }
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        const int rest = std::clamp(int(std::lround(position_)), 0, std::max(0, int(items_.size()) - 1));
        animateTo(rest, true);
    } else {
        tapAt(int(event->position().y()));
    }
    event->accept();
}

void ItemWidget::tapAt(int y) {
    if (bandRect().contains(QPoint(width() / 2, y))) {
        showTextField_ = true;
        field_->show();
        update();
        focusTimer_ = clock_.callAfter(10, this, [this] { field_->setFocus(Qt::MouseFocusReason); });
        return;
    }
    const QRect wheel = wheelRect();
    const int inBox = y - wheel.top();
    const double offset =
        inBox - (isKeyboardOpen_ && isKeyboardOpen_() ? 66.0 : wheelCount() * kItemHeight / 2.0);
    const int steps = int(std::lround(offset / kItemHeight));
    animateTo(selectedIndex_ + steps, true);
    updateFocusNode();
}

void ItemWidget::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta != 0) {
        animateTo(selectedIndex_ + (delta > 0 ? -1 : 1), true);
    }
    event->accept();
}

void ItemWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        animateTo(selectedIndex_ + (event->key() == Qt::Key_Up ? -1 : 1), true);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace qd::widgets
