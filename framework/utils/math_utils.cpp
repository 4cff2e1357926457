#include "framework/utils/math_utils.h"

#include "framework/core/errors.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace qd::framework {

namespace {

constexpr qreal kDesignWidth = 375;
constexpr qreal kDesignHeight = 768;

QSizeF readWindowSize() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->isWindow() && widget->windowType() == Qt::Window) {
            return widget->size();
        }
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->availableSize();
    }
    return QSizeF(kDesignWidth, kDesignHeight);
}

}  // namespace

QSizeF windowSize() {
    static const QSizeF size = readWindowSize();
    return size;
}

qreal getHorizontalSize(qreal px) {
    return px * windowSize().width() / kDesignWidth;
}

qreal getVerticalSize(qreal px) {
    return px * windowSize().height() / kDesignHeight;
}

QMarginsF getPadding(qreal bottom) {
    return QMarginsF(0, getVerticalSize(10), 0, getVerticalSize(bottom));
}

QStringList splitString(const QString& text, qsizetype size) {
    if (size < 1) {
        throw Error(QStringLiteral("splitString needs a piece size of at least 1, got %1").arg(size));
    }
    if (text.size() <= size) {
        return {text};
    }
    QStringList pieces;
    for (qsizetype start = 0; start < text.size(); start += size) {
        pieces << text.mid(start, size);
    }
    return pieces;
}

}  // namespace qd::framework
