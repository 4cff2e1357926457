#pragma once

#include "framework/ui/widgets/buttons/painted_button.h"

#include <QIcon>

#include <functional>
#include <optional>

namespace qd::framework {

class ProgressCircle;
class TextLabel;

// How much of its row an IconTextButton takes: as little as it needs or all it is given.
enum class MainAxisSize { min, max };

struct IconTextButtonOptions {
    bool busy = false;
    std::optional<qreal> fontSize;
    qreal iconSize = 24;
    MainAxisSize mainAxisSize = MainAxisSize::max;
    std::optional<QColor> mainColor;
};

// A flat text button: the icon, a gap of 5 and the label, in `mainColor`. While busy it is disabled
// and a spinning circle takes the icon's place.
class IconTextButton : public PaintedButton {
    Q_OBJECT

public:
    using Options = IconTextButtonOptions;

    IconTextButton(std::function<void()> action, const QIcon& icon, const QString& label, Options options = {},
                   QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    QWidget* iconView() const { return iconView_; }
    ProgressCircle* progress() const { return progress_; }

private:
    bool busy_ = false;
    QWidget* iconView_;
    ProgressCircle* progress_;
};

// A raised button in the main colour with a white label of size 16.
class TextElevatedButton : public PaintedButton {
    Q_OBJECT

public:
    TextElevatedButton(const QString& label, std::function<void()> action, qreal padding = 0,
                       QWidget* parent = nullptr);

    TextLabel* label() const { return label_; }

private:
    TextLabel* label_;
};

// The raised "下载pdf" button with a print icon.
class IconTextElevatedButton : public PaintedButton {
    Q_OBJECT

public:
    explicit IconTextElevatedButton(std::function<void()> action, QWidget* parent = nullptr);
};

struct TabItemOptions {
    bool isFirst = false;
    bool isLast = false;
    std::optional<QColor> selectedBgColor;  // default: light-blue accent
};

// One segment of a segmented tab bar. The first has its left corners rounded, the last its right
// corners (a lone segment that is both keeps only the left ones).
class TabItem : public PaintedButton {
    Q_OBJECT

public:
    using Options = TabItemOptions;

    TabItem(bool selected, int index, const QString& label, std::function<void(int)> onTap, Options options = {},
            QWidget* parent = nullptr);

    TextLabel* label() const { return label_; }

private:
    TextLabel* label_;
};

}  // namespace qd::framework
