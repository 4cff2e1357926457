#pragma once

#include "framework/core/clock.h"
#include "widgets/date/board/board_picker_item_option.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class QVariantAnimation;

namespace qd::widgets {

// One wheel of the date-time sheet: a vertical wheel of numbers with a selection band in the
// middle and a number field over the band. A drag, the mouse wheel, the arrow keys or a tap above
// or below the band turn it; a tap on the band opens the number field for typing. A turn the user
// made reports its resting entry through `onSelected`; turns the sheet asks for do not.
class ItemWidget : public QWidget, public PickerItemView {
    Q_OBJECT

public:
    static constexpr int kItemHeight = 44;
    static constexpr int kTypingDelayMs = 200;
    static constexpr int kTextSyncDelayMs = 300;
    static constexpr int kScrollMs = 200;

    ItemWidget(std::shared_ptr<BoardPickerItemOption> option, std::function<void(int)> onSelected,
               std::function<bool()> isKeyboardOpen, bool isWide, framework::Clock& clock,
               QWidget* parent = nullptr);
    ~ItemWidget() override;

    int wheelCount() const { return isWide_ ? 7 : 5; }
    int selectedIndex() const { return selectedIndex_; }
    const QList<int>& items() const { return items_; }
    QLineEdit* field() const { return field_; }
    bool showsTextField() const { return showTextField_; }
    // The band's colour now: the card colour, or on its way to red while a correction flashes.
    QColor bandColor() const;
    bool isFlashing() const;
    bool isScrolling() const;
    // The wheel's box (wheelCount() entries high) inside the widget.
    QRect wheelRect() const;

    // PickerItemView
    void toAnimateChange(int index) override { animateTo(index, false); }
    void updateState(const QList<int>& items, int index) override;
    QString fieldText() const override;
    void setFieldText(const QString& text) override;
    bool fieldHasFocus() const override;
    void focusField() override;
    void unfocusField() override;

    void onChange(int index);
    void onChangeText(const QString& text);
    void changeText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void animateTo(int index, bool report);
    void setPosition(double position);
    void bringTextToValue();
    void flashCorrection();
    void focusListener();
    void updateFocusNode();
    void tapAt(int y);
    std::optional<int> convertTextToIndex(const QString& text) const;
    QRect bandRect() const;
    void applyFieldStyle();

    // Shared with the content state: the wheel may outlive the state during teardown.
    std::shared_ptr<BoardPickerItemOption> option_;
    std::function<void(int)> onSelected_;
    std::function<bool()> isKeyboardOpen_;
    bool isWide_;
    framework::Clock& clock_;

    QList<int> items_;
    int selectedIndex_ = 0;
    double position_ = 0;  // the entry at the band's centre, fractional while turning
    bool showTextField_ = false;
    bool reportWhenResting_ = false;
    QLineEdit* field_;
    QVariantAnimation* scroll_;
    QVariantAnimation* correct_;
    framework::TimerHandle textSyncTimer_;
    framework::TimerHandle typingTimer_;
    framework::TimerHandle focusTimer_;

    bool pressed_ = false;
    bool dragging_ = false;
    int pressY_ = 0;
    double pressPosition_ = 0;
};

}  // namespace qd::widgets
