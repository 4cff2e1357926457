#pragma once

class QScrollArea;
class QWidget;

namespace qd::framework {

// A frameless scroll area that resizes `content` to its width and lets the page behind show
// through (neither the viewport nor the content paints a background).
QScrollArea* clearScrollArea(QWidget* content, QWidget* parent = nullptr);

}  // namespace qd::framework
