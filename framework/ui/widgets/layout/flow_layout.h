#pragma once

#include <QLayout>
#include <QList>

namespace qd::framework {

// A wrapping flow: items left to right, a new line when the next does not fit. Each line is
// centred horizontally and its items centred vertically within the line; `spacing` separates items,
// `runSpacing` lines.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, qreal spacing = 0, qreal runSpacing = 0);
    ~FlowLayout() override;

    void setSpacings(qreal spacing, qreal runSpacing);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    qreal spacing_;
    qreal runSpacing_;
};

}  // namespace qd::framework
