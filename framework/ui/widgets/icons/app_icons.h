#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <span>

namespace qd::framework {

// The one place icons come from. Every icon is an SVG drawing, tinted to one colour and rendered
// at the screen's pixel ratio; never a character of a font (most fonts lack emoji and symbols, so
// they would show as empty boxes). Two sources:
// - `AppIcon`: the kit's own line drawings, kept here as SVG text (24×24 view box);
// - SVG files compiled in under "assets/icons/" (`materialIconPath("science_outlined")`).
// Show an icon with `IconView` (a fixed square) or `IconLabel` (an icon beside a text), or give a
// button `appIcon(...)` / `svgIcon(...)` as its QIcon. New icons: add an enum value, its drawing in
// app_icons.cpp and its row in `appIconList()`; the gallery then shows it.
enum class AppIcon {
    smileOutline,     // the empty-list notice
    close,            // dialog close button
    print,            // the PDF download button
    starRounded,      // ratings
    taskDoneOutline,  // a task without a picture
    lockOpenOutline,  // re-enable a task
    deleteOutline,    // abandon a task
    infoRounded,      // toasts
    check,
    shield,       // agreements and account review
    chevronLeft,  // back controls
    chevronRight,  // forward controls
    phone,
    schedule,   // a clock face: waiting
    favorite,   // a filled heart
    edit,       // a pencil: change a value
    code,       // angle brackets: logs and source text
    refresh,    // one circular arrow: check again
    sync,       // two circular arrows: switch to another account or edition
    swapHoriz,  // two opposed arrows: take this one instead
    key,        // passwords
    logout,
    copy,
    imageOutline,      // Markdown picture placeholder: loading
    brokenImage,       // Markdown picture placeholder: failed
    lightbulbOutline,  // Markdown callout: tip
    warningRounded,    // Markdown callout: warning
    priorityHigh,      // Markdown callout: important
    infoOutline,       // Markdown callout: note
};

struct AppIconInfo {
    AppIcon icon;
    const char* name;
};

// Every `AppIcon` with its name, in declaration order.
std::span<const AppIconInfo> appIconList();

// The icon's SVG text (24×24 view box, drawn in currentColor).
QByteArray appIconSvg(AppIcon icon);
// A QIcon that renders sharp at whatever ratio the widget paints with, in `color` (its alpha
// included); the disabled mode draws it at 38 % of that opacity.
QIcon appIcon(AppIcon icon, const QColor& color);
// The icon at `size` logical pixels in `color`, for the given device pixel ratio.
QPixmap appIconPixmap(AppIcon icon, qreal size, const QColor& color, qreal devicePixelRatio);

// The resource path of an icon of assets/icons/material by its file name without ".svg".
QString materialIconPath(const QString& name);
// An SVG file's drawing as a QIcon in one colour: every drawn pixel takes `color`. A null QIcon
// when the file cannot be read or is no SVG.
QIcon svgIcon(const QString& path, const QColor& color);
// An SVG file's drawing at `size` logical pixels in one colour; null when the file cannot be read.
QPixmap tintedIcon(const QString& path, QSize size, const QColor& color, qreal devicePixelRatio);
// An SVG file's picture in its own colours (logos) at `size` logical pixels; null when unreadable.
QPixmap renderSvg(const QString& path, QSize size, qreal devicePixelRatio);

}  // namespace qd::framework
