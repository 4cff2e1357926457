#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace qd::framework {

// The line icons of the common views, drawn from small vector shapes of our own so they stay sharp
// at any device pixel ratio and take any colour.
enum class AppIcon {
    smileOutline,    // the empty-list notice
    close,           // dialog close button
    print,           // the PDF download button
    starRounded,     // ratings
    taskDoneOutline, // a task without a picture
    lockOpenOutline, // re-enable a task
    deleteOutline,   // abandon a task
    infoRounded,     // toasts
    check,
    contentCopy,      // Markdown code view: copy
    imageOutline,     // Markdown picture placeholder: loading
    brokenImage,      // Markdown picture placeholder: failed
    lightbulbOutline, // Markdown callout: tip
    warningRounded,   // Markdown callout: warning
    priorityHigh,     // Markdown callout: important
    infoOutline,      // Markdown callout: note
};

// The icon at `size` logical pixels in `color`, for the given device pixel ratio.
QPixmap appIconPixmap(AppIcon icon, qreal size, const QColor& color, qreal devicePixelRatio);
// A QIcon that renders sharp at whatever ratio the widget paints with.
QIcon appIcon(AppIcon icon, const QColor& color);
// The icon's SVG text (24×24 view box, drawn in currentColor).
QByteArray appIconSvg(AppIcon icon);

}  // namespace qd::framework
