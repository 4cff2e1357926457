#pragma once

#include "framework/ui/widgets/box/decorated_box.h"

#include <optional>

namespace qd::framework {

struct CommonContainerOptions {
    QColor bgColor = Qt::white;  // white: a black shadow at alpha 20; any other colour: the shadow's colour
    std::optional<QColor> borderColor;  // selection border; default the main colour
    std::optional<QColor> color;        // fill; default the theme's surface colour
    qreal height = 0;
    bool justTopRadius = false;
    qreal leftBorder = 5;
    qreal margin = 0;
    bool noBorder = false;  // wins over `selected`
    qreal padding = 10;
    std::optional<EdgeInsets> paddingGeometry;
    qreal radius = 5;
    bool selected = false;
};

// The standard card box. `width` and `height` apply only when greater than 0 (callers pass -1 to
// let the content decide). Colours left unset follow the theme and change with it.
class CommonContainer : public DecoratedBox {
    Q_OBJECT

public:
    using Options = CommonContainerOptions;

    CommonContainer(QWidget* child, qreal width, Options options, QWidget* parent = nullptr);
    CommonContainer(QWidget* child, qreal width = -1, QWidget* parent = nullptr);

    const Options& options() const { return options_; }
    void setOptions(const Options& options);
    void setSelected(bool selected);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    Options options_;
};

struct StrictContainerOptions {
    bool boxShadow = true;
    qreal height = 0;
};

// A white box without margin or padding, a white border 1 wide and corner radius `radius`;
// optionally the standard card shadow. Sizes apply when greater than 0 (infinity: full width).
class StrictContainer : public DecoratedBox {
    Q_OBJECT

public:
    using Options = StrictContainerOptions;

    StrictContainer(QWidget* child, qreal width, qreal radius, Options options = {}, QWidget* parent = nullptr);
};

struct TagContainerOptions {
    std::optional<QColor> color;  // default grey at 10%
    qreal margin = 0;              // used only when `marginRight` is not greater than 0
    qreal marginRight = 5;
    bool maxRadius = false;  // a pill
    qreal padding = 5;       // vertical; the horizontal padding is always 10
    qreal radius = 5;
};

// A small rounded label around a text.
class TagContainer : public DecoratedBox {
    Q_OBJECT

public:
    using Options = TagContainerOptions;

    explicit TagContainer(QWidget* child, Options options = {}, QWidget* parent = nullptr);
    // A tag holding `text` in `style`.
    TagContainer(const QString& text, const TextStyle& style, Options options = {}, QWidget* parent = nullptr);
};

struct BorderContainerOptions {
    QColor color = Qt::white;
    qreal width = 400;
};

// An outlined box; a white `color` is drawn in the main colour.
class BorderContainer : public DecoratedBox {
    Q_OBJECT

public:
    using Options = BorderContainerOptions;

    explicit BorderContainer(QWidget* child, Options options = {}, QWidget* parent = nullptr);
};

// The assistant's bubble of a two-party transcript (grey, bottom-left corner square).
class AssistantContainer : public DecoratedBox {
    Q_OBJECT

public:
    explicit AssistantContainer(QWidget* child, QWidget* parent = nullptr);
};

// The user's bubble of a two-party transcript (main colour, bottom-right corner square).
class UserContainer : public DecoratedBox {
    Q_OBJECT

public:
    explicit UserContainer(QWidget* child, QWidget* parent = nullptr);
};

// The shadow every card box carries: 4 down, blur 12, black at alpha 20 for a white `bgColor`,
// else `bgColor` itself.
BoxShadow cardShadow(const QColor& bgColor);

}  // namespace qd::framework
