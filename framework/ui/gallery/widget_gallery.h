#pragma once

class QWidget;

namespace qd::framework {

// The developer gallery: every common view on one page, in the theme that is installed now (apply
// the light or dark theme first to see it in either). A developer route shows it; tests render it.
// Pictures that would come from the network show their loading or placeholder states.
QWidget* createWidgetGallery(QWidget* parent = nullptr);

}  // namespace qd::framework
