#include "widgets/markdown/flowchart.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <graphviz/gvc.h>
#include <graphviz/gvplugin.h>

#include <cmath>

extern "C" {
extern gvplugin_library_t gvplugin_dot_layout_LTX_library;
}

namespace qd::widgets {

namespace {

using Shape = Flowchart::Shape;

constexpr qreal kNodeFont = 14;
constexpr qreal kEdgeFont = 12;
constexpr qreal kSpacing = 50;
constexpr qreal kMargin = 20;
constexpr qreal kPointsPerInch = 72;
constexpr qreal kClusterMargin = 12;

QFont labelFont(qreal size) {
    QFont f;
    f.setPixelSize(int(size));
    return f;
}

struct Cursor {
    const QString& s;
    qsizetype pos = 0;
    void spaces() {
        while (pos < s.size() && s[pos].isSpace()) {
            ++pos;
        }
    }
    bool at(const QString& t) const { return s.mid(pos, t.size()) == t; }
    bool eat(const QString& t) {
        if (!at(t)) {
            return false;
        }
        pos += t.size();
        return true;
    }
    bool done() const { return pos >= s.size(); }
};

QString unquote(QString label) {
    label = label.trimmed();
    if (label.size() >= 2 && label.startsWith(QLatin1Char('"')) && label.endsWith(QLatin1Char('"'))) {
        label = label.mid(1, label.size() - 2);
    }
    return label.replace(QStringLiteral("<br>"), QStringLiteral("\n"))
        .replace(QStringLiteral("<br/>"), QStringLiteral("\n"));
}

// Node reference with an optional shape and label; false when the text is not one.
bool readNode(Cursor& c, Flowchart::Node& node, bool& hasShape) {
    c.spaces();
    const qsizetype start = c.pos;
    while (!c.done() && (c.s[c.pos].isLetterOrNumber() || c.s[c.pos] == QLatin1Char('_'))) {
        ++c.pos;
    }
    if (c.pos == start) {
        return false;
    }
    node.id = c.s.mid(start, c.pos - start);
    node.label = node.id;
    hasShape = false;
    struct Form {
        const char* open;
        const char* close;
        Shape shape;
    };
    static const Form forms[] = {
        {"([", "])", Shape::Stadium},  {"((", "))", Shape::Circle},  {"[[", "]]", Shape::Subroutine},
        {"[(", ")]", Shape::Cylinder}, {"{{", "}}", Shape::Hexagon}, {"[", "]", Shape::Rect},
        {"(", ")", Shape::Round},      {"{", "}", Shape::Diamond},   {">", "]", Shape::Flag},
    };
    for (const Form& f : forms) {
        const QString open = QString::fromLatin1(f.open);
        if (!c.at(open)) {
            continue;
        }
        const QString close = QString::fromLatin1(f.close);
        const qsizetype end = c.s.indexOf(close, c.pos + open.size());
        if (end < 0) {
            return false;
        }
        node.label = unquote(c.s.mid(c.pos + open.size(), end - c.pos - open.size()));
        node.shape = f.shape;
        c.pos = end + close.size();
        hasShape = true;
        return true;
    }
    return true;
}

// An edge operator with its optional label.
bool readEdge(Cursor& c, Flowchart::Edge& edge) {
    c.spaces();
    static const QRegularExpression plain(QStringLiteral(
        R"(\G(<?)(-{2,}>|-{3,}|-\.+->|-\.+-|={2,}>|={3,}|--[ox]|-{2,}[ox]?)(?:\|([^|]*)\|)?)"));
    static const QRegularExpression texted(
        QStringLiteral(R"(\G(--|-\.|==)\s+([^|>]*?)\s*(-{2,}>|-{3,}|\.+->|\.+-|={2,}>|={3,}))"));
    QRegularExpressionMatch m = texted.match(c.s, c.pos);
    if (m.hasMatch()) {
        const QString op = m.captured(1) + m.captured(3);
        edge.label = unquote(m.captured(2));
        edge.line = op.contains(QLatin1Char('.'))   ? Flowchart::Line::Dotted
                    : op.contains(QLatin1Char('=')) ? Flowchart::Line::Thick
                                                    : Flowchart::Line::Solid;
        edge.arrow = op.endsWith(QLatin1Char('>'));
        c.pos = m.capturedEnd(0);
        return true;
    }
    m = plain.match(c.s, c.pos);
    if (!m.hasMatch()) {
        return false;
    }
    const QString op = m.captured(2);
    edge.label = unquote(m.captured(3));
    edge.line = op.contains(QLatin1Char('.'))   ? Flowchart::Line::Dotted
                : op.contains(QLatin1Char('=')) ? Flowchart::Line::Thick
                                                : Flowchart::Line::Solid;
    edge.arrow = !op.endsWith(QLatin1Char('-')) && !op.endsWith(QLatin1Char('='));
    c.pos = m.capturedEnd(0);
    return true;
}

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

QSizeF labelSize(const QString& label, qreal fontSize) {
    const QFontMetricsF fm(labelFont(fontSize));
    qreal w = 0;
    const QStringList lines = label.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        w = std::max(w, fm.horizontalAdvance(line));
    }
    return {w, fm.height() * lines.size()};
}

}  // namespace

std::optional<Flowchart> Flowchart::parse(const QString& source) {
    QStringList lines;
    for (const QString& raw : source.split(QLatin1Char('\n'))) {
        for (const QString& part : raw.split(QLatin1Char(';'))) {
            const QString t = part.trimmed();
            if (!t.isEmpty() && !t.startsWith(QLatin1String("%%"))) {
                lines << t;
            }
        }
    }
    if (lines.isEmpty()) {
        return std::nullopt;
    }
    static const QRegularExpression header(
        QStringLiteral(R"(^(graph|flowchart)(?:\s+(TB|TD|BT|RL|LR))?\s*$)"));
    const QRegularExpressionMatch h = header.match(lines.first());
    if (!h.hasMatch()) {
        return std::nullopt;
    }
    Flowchart chart;
    const QString dir = h.captured(2);
    chart.direction = dir.isEmpty() || dir == QLatin1String("TD") ? QStringLiteral("TB") : dir;
    QHash<QString, qsizetype> index;
    QHash<QString, qsizetype> membership;
    QList<qsizetype> open;  // subgraphs not yet ended, innermost last
    const auto addNode = [&](const Node& node, bool hasShape) {
        const auto it = index.constFind(node.id);
        if (it == index.cend()) {
            index.insert(node.id, chart.nodes.size());
            chart.nodes.append(node);
        } else if (hasShape) {
            chart.nodes[*it] = node;
        }
        if (open.isEmpty()) {
            return;
        }
        // A subgraph nested in the one the node was first named in takes it over.
        const auto it2 = membership.constFind(node.id);
        if (it2 == membership.cend() || (open.contains(*it2) && *it2 != open.last())) {
            membership.insert(node.id, open.last());
        }
    };
    // Nodes joined by "&": each of them takes part in the edges on either side.
    const auto readGroup = [&](Cursor& c, QList<Node>& group) {
        group.clear();
        do {
            Node node;
            bool shaped = false;
            if (!readNode(c, node, shaped)) {
                return false;
            }
            addNode(node, shaped);
            group.append(node);
            c.spaces();
        } while (c.eat(QStringLiteral("&")));
        return true;
    };
    static const QRegularExpression subgraphHeader(QStringLiteral(R"(^subgraph(?:\s+(.*))?$)"));
    static const QRegularExpression idAndTitle(QStringLiteral(R"(^([A-Za-z0-9_]+)\s*\[(.*)\]$)"));
    static const QRegularExpression plainId(QStringLiteral(R"(^[A-Za-z0-9_]+$)"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (const QRegularExpressionMatch m = subgraphHeader.match(line); m.hasMatch()) {
            const QString rest = m.captured(1).trimmed();
            Subgraph sub;
            if (const QRegularExpressionMatch t = idAndTitle.match(rest); t.hasMatch()) {
                sub.id = t.captured(1);
                sub.title = unquote(t.captured(2));
            } else if (plainId.match(rest).hasMatch()) {
                sub.id = rest;
                sub.title = rest;
            } else {
                sub.id = QStringLiteral("subGraph%1").arg(chart.subgraphs.size());
                sub.title = unquote(rest);
            }
            sub.parent = open.isEmpty() ? -1 : open.last();
            open.append(chart.subgraphs.size());
            chart.subgraphs.append(sub);
            continue;
        }
        if (line == QLatin1String("end")) {
            if (open.isEmpty()) {
                return std::nullopt;
            }
            open.removeLast();
            continue;
        }
        if (line.startsWith(QLatin1String("classDef ")) || line.startsWith(QLatin1String("class ")) ||
            line.startsWith(QLatin1String("style ")) || line.startsWith(QLatin1String("linkStyle ")) ||
            line.startsWith(QLatin1String("click ")) || line.startsWith(QLatin1String("direction "))) {
            continue;
        }
        Cursor c{line};
        QList<Node> from;
        if (!readGroup(c, from)) {
            return std::nullopt;
        }
        while (true) {
            c.spaces();
            if (c.done()) {
                break;
            }
            Edge edge;
            if (!readEdge(c, edge)) {
                return std::nullopt;
            }
            QList<Node> to;
            if (!readGroup(c, to)) {
                return std::nullopt;
            }
            for (const Node& f : from) {
                for (const Node& t : to) {
                    edge.from = f.id;
                    edge.to = t.id;
                    chart.edges.append(edge);
                }
            }
            from = to;
        }
    }
    if (!open.isEmpty()) {
        return std::nullopt;
    }
    // A name that is a subgraph's is that subgraph, not a node of its own.
    QSet<QString> subgraphIds;
    for (const Subgraph& sub : chart.subgraphs) {
        subgraphIds.insert(sub.id);
    }
    chart.nodes.removeIf([&subgraphIds](const Node& n) { return subgraphIds.contains(n.id); });
    for (auto it = membership.cbegin(); it != membership.cend(); ++it) {
        if (!subgraphIds.contains(it.key())) {
            chart.subgraphs[*it].nodes.append(it.key());
        }
    }
    for (Subgraph& sub : chart.subgraphs) {
        // In the order the nodes were named.
        std::sort(sub.nodes.begin(), sub.nodes.end(),
                  [&index](const QString& a, const QString& b) { return index.value(a) < index.value(b); });
    }
    if (chart.nodes.isEmpty() && chart.subgraphs.isEmpty()) {
        return std::nullopt;
    }
    return chart;
}

std::shared_ptr<const FlowchartLayout> layoutFlowchart(const Flowchart& chart) {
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
        QSizeF s = labelSize(n.label, kNodeFont) + QSizeF(32, 20);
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
        set(cluster, "fontsize", QString::number(kNodeFont));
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
            set(edge, "fontsize", QString::number(kEdgeFont));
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

void paintFlowchart(QPainter& painter, const FlowchartLayout& layout, const FlowchartColors& colors) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Subgraph boxes: a light tint of the node colours, the title at the top.
    QColor clusterFill = colors.nodeFill;
    clusterFill.setAlpha(70);
    QColor clusterStroke = colors.nodeStroke;
    clusterStroke.setAlpha(150);
    for (const FlowchartLayout::Cluster& c : layout.clusters) {
        painter.setPen(QPen(clusterStroke, 1));
        painter.setBrush(clusterFill);
        painter.drawRoundedRect(c.box, 6, 6);
        painter.setFont(labelFont(kNodeFont));
        painter.setPen(colors.edgeText);
        painter.drawText(
            QRectF(c.box.left(), c.box.top() + 4, c.box.width(), labelSize(c.title, kNodeFont).height()),
            Qt::AlignHCenter | Qt::AlignTop, c.title);
    }
    for (const FlowchartLayout::Edge& e : layout.edges) {
        QPen pen(colors.edge, e.line == Flowchart::Line::Thick ? 3 : 1.5);
        if (e.line == Flowchart::Line::Dotted) {
            pen.setStyle(Qt::DashLine);
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(e.path);
        if (e.arrow && e.tip != e.tipFrom) {
            const QLineF axis(e.tip, e.tipFrom);
            const qreal angle = std::atan2(axis.dy(), axis.dx());
            const qreal len = 9;
            const QPointF a = e.tip + QPointF(std::cos(angle + 0.4) * len, std::sin(angle + 0.4) * len);
            const QPointF b = e.tip + QPointF(std::cos(angle - 0.4) * len, std::sin(angle - 0.4) * len);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.edge);
            painter.drawPolygon(QPolygonF{e.tip, a, b});
        }
        if (!e.label.isEmpty()) {
            painter.setFont(labelFont(kEdgeFont));
            const QSizeF s = labelSize(e.label, kEdgeFont) + QSizeF(8, 2);
            const QRectF r(e.labelAt.x() - s.width() / 2, e.labelAt.y() - s.height() / 2, s.width(),
                           s.height());
            painter.fillRect(r, colors.background);
            painter.setPen(colors.edgeText);
            painter.drawText(r, Qt::AlignCenter, e.label);
        }
    }
    for (const FlowchartLayout::Node& n : layout.nodes) {
        painter.setPen(QPen(colors.nodeStroke, 1));
        painter.setBrush(colors.nodeFill);
        const QRectF& r = n.box;
        switch (n.shape) {
            case Shape::Diamond:
                painter.drawPolygon(
                    QPolygonF{QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                              QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())});
                break;
            case Shape::Hexagon: {
                const qreal k = r.height() / 2;
                painter.drawPolygon(
                    QPolygonF{QPointF(r.left() + k, r.top()), QPointF(r.right() - k, r.top()),
                              QPointF(r.right(), r.center().y()), QPointF(r.right() - k, r.bottom()),
                              QPointF(r.left() + k, r.bottom()), QPointF(r.left(), r.center().y())});
                break;
            }
            case Shape::Circle:
                painter.drawEllipse(r);
                break;
            case Shape::Stadium:
                painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
                break;
            case Shape::Round:
                painter.drawRoundedRect(r, 12, 12);
                break;
            case Shape::Flag:
                painter.drawPolygon(QPolygonF{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(),
                                              QPointF(r.left() + r.height() / 3, r.center().y())});
                break;
            case Shape::Subroutine:
                painter.drawRoundedRect(r, 4, 4);
                painter.drawLine(QPointF(r.left() + 8, r.top()), QPointF(r.left() + 8, r.bottom()));
                painter.drawLine(QPointF(r.right() - 8, r.top()), QPointF(r.right() - 8, r.bottom()));
                break;
            case Shape::Cylinder:
                painter.drawRoundedRect(r, r.width() / 2, 8);
                break;
            case Shape::Rect:
                painter.drawRoundedRect(r, 4, 4);
                break;
        }
        painter.setFont(labelFont(kNodeFont));
        painter.setPen(colors.nodeText);
        painter.drawText(r, Qt::AlignCenter, n.label);
    }
    painter.restore();
}

}  // namespace qd::widgets
