#pragma once

#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace qd::framework::testing {

// Widget tests run offscreen with the light theme installed and draw at a device pixel ratio of 1.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override { applyTheme(theme(Brightness::Light)); }
};

// Lays `widget` out at `size` (its size hint when empty) and renders it.
inline QImage render(QWidget* widget, QSize size = {}) {
    widget->ensurePolished();
    if (size.isEmpty()) {
        size = widget->sizeHint().expandedTo(widget->minimumSizeHint()).expandedTo(QSize(1, 1));
    }
    widget->resize(size);
    widget->show();
    QApplication::processEvents();
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1);
    return image;
}

// Whether two colours differ by at most `tolerance` in every channel.
inline bool near(QColor a, QColor b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// The pixel that covers the logical point `at`.
inline QColor pixel(const QImage& image, QPointF at) {
    return image.pixelColor(int(std::floor(at.x())), int(std::floor(at.y())));
}

}  // namespace qd::framework::testing
