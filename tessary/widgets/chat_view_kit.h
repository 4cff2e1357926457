#pragma once

#include "framework/ui/theme/color_scheme.h"
#include "framework/ui/widgets/box/box_style.h"
#include "framework/ui/widgets/box/decorated_box.h"
#include "framework/ui/widgets/icons/icon_view.h"

#include <QLabel>

#include <QColor>
#include <QString>

#include <functional>

namespace qd::tessary::kit {

// The colour roles of the installed theme.
const framework::ColorScheme& scheme();
// Views built in the theme's colours remember this and build again when it changes (a palette
// change reaches every widget, but only a new theme needs a new build).
QRgb themeStamp();
QColor withAlpha(QColor color, qreal alpha);
// The monospace family of code and paths.
QString monoFamily();

struct TextOptions {
    qreal size = 14;
    QColor color;
    int weight = 400;
    bool selectable = false;
    bool mono = false;
    bool italic = false;
    bool wrap = true;
    qreal lineHeight = 0;
};
// A plain-text label (never rich text: message texts are shown as written).
QLabel* text(const QString& content, const TextOptions& options, QWidget* parent = nullptr);
// An icon drawn from assets/icons/material/<name>.svg in one colour.
framework::IconView* icon(const QString& materialName, const QColor& color, qreal size, QWidget* parent = nullptr);
// `child` in a painted box.
framework::DecoratedBox* box(QWidget* child, const framework::BoxDecoration& decoration,
                             const framework::EdgeInsets& padding, QWidget* parent = nullptr);
// A widget holding a row (or column) of the given views; null entries are skipped, a 0 stretches.
QWidget* row(std::initializer_list<QWidget*> children, int spacing, QWidget* parent = nullptr);
QWidget* column(std::initializer_list<QWidget*> children, int spacing, QWidget* parent = nullptr);
// The fixed colours that carry a state in the chat views (the rest are colour roles of the theme).
namespace palette {
QColor success();       // green 600: done, no failures
QColor successStrong(); // green 700: confirm buttons, "已同步"
QColor successDot();    // green 500: a step that succeeded
QColor proposal();      // orange 700: drafts awaiting confirmation
QColor proposalText();  // orange 800: the "待确认" chip
QColor fileWrite();     // orange 600: tools that write files
QColor skill();         // purple: skills
QColor task();          // indigo: sub-agent tasks
QColor link();          // blue: citations and links
}  // namespace palette

// A view that runs an action when clicked anywhere on it.
class Clickable : public QWidget {
public:
    Clickable(QWidget* content, std::function<void()> onClick, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick_;
};

// The frame of the cards placed between messages (tool timeline, to-do list): surface colour,
// a faint outline, the top-left corner barely rounded.
framework::DecoratedBox* cardFrame(QWidget* content, QWidget* parent = nullptr);

// An empty widget of fixed height (a gap in a column).
QWidget* gap(int height);
// A small rounded chip: tinted fill, optional outline, text in `color`.
QWidget* chip(const QString& label, const QColor& color, qreal fillAlpha, bool outlined, qreal textSize = 11);
// An icon button of `size` with a hover tooltip.
QWidget* iconButton(const QString& materialName, const QColor& color, const QString& tooltip, qreal size,
                    std::function<void()> onPress, QWidget* parent = nullptr);

}  // namespace qd::tessary::kit
