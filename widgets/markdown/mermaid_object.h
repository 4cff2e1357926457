#pragma once

#include "widgets/markdown/code_field.h"
#include "widgets/markdown/md_object.h"

#include <QColor>

#include <memory>

namespace qd::widgets {

struct FlowchartLayout;

// A "mermaid" fence: a flowchart parsed here and laid out by Graphviz, framed in the code colours;
// any other diagram kind, and a source that does not parse (a half-streamed one included), shows
// as the code view labelled "mermaid".
class MermaidObject : public MdObject {
public:
    struct Style {
        QColor background;
        QColor border;
        QColor nodeFill;
        QColor nodeStroke;
        QColor nodeText;
        QColor edge;
        QColor edgeText;
    };
    MermaidObject(QString source, Style style, std::unique_ptr<CodeField> fallback);
    ~MermaidObject() override;

    QSizeF size(qreal availableWidth) override;
    void paint(QPainter& painter, const QRectF& rect) override;
    bool press(QPointF at) override;
    bool clickableAt(QPointF at) const override;
    bool scrollBy(qreal dx) override;
    QString copyText() const override { return source_; }

    // Whether a diagram is drawn (else the code view).
    bool drawsDiagram() const { return layout_ != nullptr; }
    CodeField* fallback() const { return fallback_.get(); }

private:
    QString source_;
    Style style_;
    std::unique_ptr<CodeField> fallback_;
    std::shared_ptr<const FlowchartLayout> layout_;
    qreal scale_ = 1;
};

}  // namespace qd::widgets
