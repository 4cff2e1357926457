#include "framework/ui/theme/text_style.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace qd::framework {

QFont TextStyle::applyTo(QFont base) const {
    if (!fontFamily.isEmpty()) {
        base.setFamilies({fontFamily});
    }
    base.setPixelSize(qRound(fontSize));
    base.setWeight(static_cast<QFont::Weight>(fontWeight));
    return base;
}

QString TextStyle::css() const {
    QString text = QStringLiteral("font-size: %1px; font-weight: %2;").arg(qRound(fontSize)).arg(fontWeight);
    if (color.isValid()) {
        text += QStringLiteral(" color: %1;").arg(cssColor(color));
    }
    if (!fontFamily.isEmpty()) {
        text += QStringLiteral(" font-family: \"%1\";").arg(fontFamily);
    }
    return text;
}

QString cssColor(const QColor& color) {
    if (color.alpha() == 255) {
        return color.name(QColor::HexRgb);
    }
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QString platformDefaultFontFamily() {
#ifdef Q_OS_MACOS
    return {};
#else
    static const QString family = [] {
        const QString cjk = QStringLiteral("Noto Sans CJK SC");
        return QFontDatabase::families().contains(cjk) ? cjk : QString();
    }();
    return family;
#endif
}

TextStyle withDefaultFont(const TextStyle& style, const QString& family) {
    if (!style.fontFamily.isEmpty() || family.isEmpty()) {
        return style;
    }
    TextStyle copy = style;
    copy.fontFamily = family;
    return copy;
}

}  // namespace qd::framework
