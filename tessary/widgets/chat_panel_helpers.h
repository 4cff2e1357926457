#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace qd::tessary {

// A statistic in a small rounded chip tinted, outlined and written in one colour (the typing
// indicator's elapsed time and token counts).
class StatChip : public QWidget {
    Q_OBJECT

public:
    StatChip(const QString& text, const QColor& color, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

private:
    QLabel* label_;
};

}  // namespace qd::tessary
