#include "widgets/markdown/flowchart.h"

#include "plat/qt/app_module.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace qd::widgets {

namespace {

Q_LOGGING_CATEGORY(lcFlowchart, "quillondesk.widgets.markdown")

using Shape = Flowchart::Shape;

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

QSizeF flowchartLabelSize(const QString& label, qreal fontSize) {
    const QFontMetricsF fm(labelFont(fontSize));
    qreal w = 0;
    const QStringList lines = label.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        w = std::max(w, fm.horizontalAdvance(line));
    }
    return {w, fm.height() * lines.size()};
}

std::shared_ptr<const FlowchartLayout> layoutFlowchart(const Flowchart& chart) {
    // Graphviz and its libraries are loaded with the first diagram, not with the application.
    static const FlowchartLayoutEngine engine = [] {
        const auto entry = plat::appModuleEntry<FlowchartLayoutEngine (*)()>(
            kFlowchartLayoutModule, kFlowchartLayoutEntry, lcFlowchart, "Flowcharts cannot be laid out:");
        return entry ? entry() : FlowchartLayoutEngine{};
    }();
    return engine ? engine(chart) : nullptr;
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
        painter.setFont(labelFont(kFlowchartNodeFont));
        painter.setPen(colors.edgeText);
        painter.drawText(QRectF(c.box.left(), c.box.top() + 4, c.box.width(),
                                flowchartLabelSize(c.title, kFlowchartNodeFont).height()),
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
            painter.setFont(labelFont(kFlowchartEdgeFont));
            const QSizeF s = flowchartLabelSize(e.label, kFlowchartEdgeFont) + QSizeF(8, 2);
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
        painter.setFont(labelFont(kFlowchartNodeFont));
        painter.setPen(colors.nodeText);
        painter.drawText(r, Qt::AlignCenter, n.label);
    }
    painter.restore();
}

}  // namespace qd::widgets
