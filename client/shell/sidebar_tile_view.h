#pragma once

#include "framework/models/navigation/side_bar_tiles.h"

#include <QWidget>

namespace qd::client {

// One sidebar tile: its icon (24 logical pixels, main colour) and, 10 pixels to the right, its label
// in bold 18-point text; the highlighted tile sits on a light background of the theme's primary
// colour. A click anywhere on it emits tapped().
class SidebarTileView final : public QWidget {
    Q_OBJECT

public:
    explicit SidebarTileView(framework::SideBarTiles tile, QWidget* parent = nullptr);

    const framework::SideBarTiles& tile() const { return tile_; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    QSize sizeHint() const override;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    framework::SideBarTiles tile_;
    bool highlighted_ = false;
    bool hovered_ = false;
};

}  // namespace qd::client
