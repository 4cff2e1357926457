#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

namespace qd::widgets {

// A Mermaid flowchart ("graph" or "flowchart" with a direction), parsed line by line: nodes with
// their shapes and labels, and edges (solid, dotted, thick; with or without arrow; labelled).
struct Flowchart {
    enum class Shape { Rect, Round, Stadium, Circle, Diamond, Hexagon, Flag, Subroutine, Cylinder };
    enum class Line { Solid, Dotted, Thick };
    struct Node {
        QString id;
        QString label;
        Shape shape = Shape::Rect;
    };
    struct Edge {
        QString from;
        QString to;
        QString label;
        Line line = Line::Solid;
        bool arrow = true;
    };
    // A "subgraph" … "end" block: a titled box around its nodes and nested subgraphs. A node
    // belongs to the first subgraph it is named in, or to one nested in that which names it too.
    struct Subgraph {
        QString id;
        QString title;
        qsizetype parent = -1;
        QStringList nodes;
    };
    QString direction = QStringLiteral("TB");
    QList<Node> nodes;
    // An edge end may name a subgraph: the edge then meets its box.
    QList<Edge> edges;
    QList<Subgraph> subgraphs;

    // Nothing when the source is another diagram kind, any line does not parse or a subgraph is
    // left open.
    static std::optional<Flowchart> parse(const QString& source);
};

// Where Graphviz placed everything, in diagram coordinates (origin top left).
struct FlowchartLayout {
    struct Node {
        QRectF box;
        QString label;
        Flowchart::Shape shape;
    };
    struct Edge {
        QPainterPath path;
        QPointF tip;
        QPointF tipFrom;
        bool arrow = true;
        Flowchart::Line line = Flowchart::Line::Solid;
        QString label;
        QPointF labelAt;
    };
    struct Cluster {
        QRectF box;
        QString title;
    };
    QSizeF size;
    QList<Cluster> clusters;  // outer ones first
    QList<Node> nodes;
    QList<Edge> edges;
};

struct FlowchartColors {
    QColor background;
    QColor nodeFill;
    QColor nodeStroke;
    QColor nodeText;
    QColor edge;
    QColor edgeText;
};

// Lays the chart out with Graphviz's dot (ranks and nodes 50 apart, 20 around), from the layout
// module beside the application library; nothing when the module cannot be loaded or the chart
// cannot be laid out.
std::shared_ptr<const FlowchartLayout> layoutFlowchart(const Flowchart& chart);

// The module's entry point ("qd_flowchart_layout" in "libqd_graph_layout.so") gives the engine.
using FlowchartLayoutEngine = std::shared_ptr<const FlowchartLayout> (*)(const Flowchart& chart);
inline constexpr const char* kFlowchartLayoutModule = "libqd_graph_layout.so";
inline constexpr const char* kFlowchartLayoutEntry = "qd_flowchart_layout";

// Label font sizes (pixels) and the size a label takes, shared by the layout and the painting.
inline constexpr qreal kFlowchartNodeFont = 14;
inline constexpr qreal kFlowchartEdgeFont = 12;
QSizeF flowchartLabelSize(const QString& label, qreal fontSize);
void paintFlowchart(QPainter& painter, const FlowchartLayout& layout, const FlowchartColors& colors);

}  // namespace qd::widgets
