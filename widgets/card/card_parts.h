#pragma once

#include <QGradient>
#include <QList>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace qd::framework {
class CommonContainer;
}

namespace qd::widgets {

// The band across the bottom of a card: a horizontal gradient with its bottom corners rounded by
// `radius` and a row for its contents. A themed band draws its white stops as the dark theme's
// paper and its tinted ones as the raised surface, so it reads in both themes; an untinted band
// (a scene colour strip) keeps its colours.
class CardBand : public QWidget {
    Q_OBJECT

public:
    CardBand(QGradientStops stops, qreal radius, bool themed, QWidget* parent = nullptr);

    // 0xFFECF3FF at 90 % over white at 90 % to white: the band of the record, device, navigation
    // item and dataset cards.
    static QGradientStops lightBlueStops();

    const QGradientStops& stops() const { return stops_; }
    QHBoxLayout* row() const { return row_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QGradientStops stops_;
    qreal radius_;
    bool themed_;
    QHBoxLayout* row_;
};

// A fixed gap or spacer of `width` × `height` (either may be 0).
QWidget* fixedGap(int width, int height, QWidget* parent = nullptr);

// A column without margins or spacing on `owner`.
QVBoxLayout* bareColumn(QWidget* owner);

// `content` in a frameless area that scrolls vertically and never sideways.
QScrollArea* verticalScroll(QWidget* content);

// The box of the cards: corner radius 15, no inner padding, `margin` outside; outlined in the main
// colour when `selected` (`leftBorder` wide on the left, 1 elsewhere), else no border. It fills
// `owner`, whose only child it is. No `fill`: the theme's surface.
framework::CommonContainer* cardBox(QWidget* owner, QWidget* content, qreal width, qreal margin,
                                    bool selected = false, qreal leftBorder = 1,
                                    std::optional<QColor> fill = std::nullopt);

}  // namespace qd::widgets
