// The flowchart layout engine, built as a module of its own: Graphviz (six libraries) is loaded
// when the first diagram is laid out, not when the application starts.

#include "widgets/markdown/flowchart.h"

#include <QHash>

#include <graphviz/gvc.h>
#include <graphviz/gvplugin.h>

extern "C" {
extern gvplugin_library_t gvplugin_dot_layout_LTX_library;
}

namespace qd::widgets {

namespace {

using Shape = Flowchart::Shape;

constexpr qreal kSpacing = 50;
constexpr qreal kMargin = 20;
constexpr qreal kPointsPerInch = 72;
constexpr qreal kClusterMargin = 12;

GVC_t* graphviz() {
    // Only the dot layout is linked in: no plugin files are read and no font library is loaded.
    static lt_symlist_t preloaded[] = {{"gvplugin_dot_layout_LTX_library", &gvplugin_dot_layout_LTX_library},
                                       {nullptr, nullptr}};
    static GVC_t* context = [] {
        agseterr(AGMAX);
        return gvContextPlugins(preloaded, 0);
    }();
    return context;
}

void set(void* object, const char* key, const QString& value) {
    agsafeset(object, const_cast<char*>(key), value.toUtf8().data(), const_cast<char*>(""));
}

std::shared_ptr<const FlowchartLayout> layoutWithGraphviz(const Flowchart& chart) {
    GVC_t* gvc = graphviz();
    if (gvc == nullptr) {
        return nullptr;
    }
    Agraph_t* g = agopen(const_cast<char*>("flowchart"), Agdirected, nullptr);
    set(g, "rankdir", chart.direction);
    set(g, "nodesep", QString::number(kSpacing / kPointsPerInch));
    set(g, "ranksep", QString::number(kSpacing / kPointsPerInch));
    QHash<QString, Agnode_t*> nodes;
    for (const Flowchart::Node& n : chart.nodes) {
        Agnode_t* node = agnode(g, n.id.toUtf8().data(), 1);
        QSizeF s = flowchartLabelSize(n.label, kFlowchartNodeFont) + QSizeF(32, 20);
        if (n.shape == Shape::Diamond || n.shape == Shape::Hexagon) {
            s = QSizeF(s.width() * 1.5, s.height() * 1.6);
        } else if (n.shape == Shape::Circle) {
            s = QSizeF(std::max(s.width(), s.height()), std::max(s.width(), s.height()));
        }
        set(node, "shape", QStringLiteral("box"));
        set(node, "fixedsize", QStringLiteral("true"));
        set(node, "label", QString());
        set(node, "width", QString::number(s.width() / kPointsPerInch));
        set(node, "height", QString::number(s.height() / kPointsPerInch));
        nodes.insert(n.id, node);
    }
    // Subgraphs become Graphviz clusters (parents first, as the parser lists them); one without
    // nodes of its own gets an invisible one so that its box exists and edges can meet it.
    QList<Agraph_t*> clusters;
    QHash<QString, qsizetype> clusterOf;
    for (qsizetype i = 0; i < chart.subgraphs.size(); ++i) {
        const Flowchart::Subgraph& sub = chart.subgraphs[i];
        Agraph_t* parent = sub.parent >= 0 ? clusters[sub.parent] : g;
        Agraph_t* cluster = agsubg(parent, QStringLiteral("cluster_%1").arg(i).toUtf8().data(), 1);
        set(cluster, "label", sub.title);
        set(cluster, "fontsize", QString::number(kFlowchartNodeFont));
        set(cluster, "fontname", QStringLiteral("Helvetica"));
        set(cluster, "labeljust", QStringLiteral("c"));
        set(cluster, "margin", QString::number(kClusterMargin));
        for (const QString& id : sub.nodes) {
            if (Agnode_t* n = nodes.value(id)) {
                agsubnode(cluster, n, 1);
            }
        }
        clusters.append(cluster);
        clusterOf.insert(sub.id, i);
    }
    // The node an edge to a subgraph is drawn from or to: the first one inside it.
    const auto anchor = [&](const QString& id) -> Agnode_t* {
        if (Agnode_t* n = nodes.value(id)) {
            return n;
        }
        const qsizetype c = clusterOf.value(id, -1);
        if (c < 0) {
            return nullptr;
        }
        Agnode_t* first = agfstnode(clusters[c]);
        if (first == nullptr) {
            first = agnode(clusters[c], QStringLiteral("__empty_%1").arg(c).toUtf8().data(), 1);
            set(first, "shape", QStringLiteral("point"));
            set(first, "style", QStringLiteral("invis"));
            set(first, "label", QString());
        }
        return first;
    };
    if (!chart.subgraphs.isEmpty()) {
        set(g, "compound", QStringLiteral("true"));
    }
    QList<Agedge_t*> edges;
    for (const Flowchart::Edge& e : chart.edges) {
        Agnode_t* tail = anchor(e.from);
        Agnode_t* head = anchor(e.to);
        if (tail == nullptr || head == nullptr) {
            agclose(g);
            return nullptr;
        }
        Agedge_t* edge = agedge(g, tail, head, nullptr, 1);
        if (clusterOf.contains(e.from)) {
            set(edge, "ltail", QStringLiteral("cluster_%1").arg(clusterOf.value(e.from)));
        }
        if (clusterOf.contains(e.to)) {
            set(edge, "lhead", QStringLiteral("cluster_%1").arg(clusterOf.value(e.to)));
        }
        if (!e.label.isEmpty()) {
            // Graphviz sizes the label itself; a fixed font keeps it close to ours.
            set(edge, "label", e.label);
            set(edge, "fontsize", QString::number(kFlowchartEdgeFont));
            set(edge, "fontname", QStringLiteral("Helvetica"));
        }
        edges.append(edge);
    }
    if (gvLayout(gvc, g, "dot") != 0) {
        agclose(g);
        return nullptr;
    }
    auto out = std::make_shared<FlowchartLayout>();
    const boxf bb = GD_bb(g);
    const qreal height = bb.UR.y - bb.LL.y;
    // Graphviz puts y upwards in points; ours points down, in pixels (1 point = 1 pixel here).
    const auto map = [&bb, height](pointf p) {
        return QPointF(p.x - bb.LL.x + kMargin, height - (p.y - bb.LL.y) + kMargin);
    };
    out->size = QSizeF(bb.UR.x - bb.LL.x + 2 * kMargin, height + 2 * kMargin);
    for (qsizetype i = 0; i < clusters.size(); ++i) {
        const boxf box = GD_bb(clusters[i]);
        out->clusters.append({QRectF(map(box.LL), map(box.UR)).normalized(), chart.subgraphs[i].title});
    }
    for (const Flowchart::Node& n : chart.nodes) {
        Agnode_t* node = nodes.value(n.id);
        const QPointF c = map(ND_coord(node));
        const qreal w = ND_width(node) * kPointsPerInch;
        const qreal h = ND_height(node) * kPointsPerInch;
        out->nodes.append({QRectF(c.x() - w / 2, c.y() - h / 2, w, h), n.label, n.shape});
    }
    for (qsizetype i = 0; i < chart.edges.size(); ++i) {
        Agedge_t* edge = edges[i];
        FlowchartLayout::Edge e;
        e.arrow = chart.edges[i].arrow;
        e.line = chart.edges[i].line;
        e.label = chart.edges[i].label;
        const splines* spl = ED_spl(edge);
        if (spl != nullptr && spl->size > 0) {
            const bezier& bz = spl->list[0];
            if (bz.size > 0) {
                e.path.moveTo(map(bz.list[0]));
                for (int k = 1; k + 2 < int(bz.size); k += 3) {
                    e.path.cubicTo(map(bz.list[k]), map(bz.list[k + 1]), map(bz.list[k + 2]));
                }
                e.tipFrom = map(bz.list[bz.size - 1]);
                e.tip = bz.eflag ? map(bz.ep) : e.tipFrom;
                if (bz.eflag) {
                    e.path.lineTo(e.tip);
                }
            }
        }
        if (ED_label(edge) != nullptr) {
            e.labelAt = map(ED_label(edge)->pos);
        }
        out->edges.append(e);
    }
    gvFreeLayout(gvc, g);
    agclose(g);
    return out;
}

}  // namespace

}  // namespace qd::widgets

extern "C" __attribute__((visibility("default"))) qd::widgets::FlowchartLayoutEngine qd_flowchart_layout() {
    return &qd::widgets::layoutWithGraphviz;
}
