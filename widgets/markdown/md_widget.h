#pragma once

#include "widgets/markdown/gpt_markdown_config.h"
#include "widgets/markdown/md_span.h"

#include <QHash>
#include <QTextEdit>
#include <QTextFormat>

#include <memory>
#include <vector>

namespace qd::framework {
class Clock;
}

namespace qd::widgets {

class MdObject;
class MdObjectHandler;

// The body view of rendered Markdown: one read-only rich-text document built from the span tree
// and laid out by Qt's text layout. Headings, lists, quotes, callouts and tables become paragraphs,
// frames and table cells of that document, so a selection runs across all of them; embedded views
// (rules, markers, badges, formulas, code, diagrams, pictures) are painted objects in the text
// flow. Links change colour under the pointer and call their tap action on a click. The view is
// as tall as its content; it never scrolls itself.
class MdWidget : public QTextEdit {
    Q_OBJECT

public:
    explicit MdWidget(QWidget* parent = nullptr);
    ~MdWidget() override;

    // Replaces the document with `spans` in `style`.
    void setSpans(const QList<Span>& spans, const MdTextStyle& style);
    // Drops the document from top-level span `index` on (the document position recorded when it
    // was added) and appends `spans` from there: streaming re-renders only what changed.
    void replaceFrom(qsizetype index, const QList<Span>& spans, const MdTextStyle& style);
    qsizetype topLevelCount() const { return qsizetype(topStarts_.size()); }

    void setClock(framework::Clock& clock) { clock_ = &clock; }
    framework::Clock& clock() const { return *clock_; }

    // What copying the current selection yields: text, with every embedded view replaced by its
    // copy text (a formula's TeX, a code block's code).
    QString selectionCopyText() const;

    // For tests and screenshots: the embedded views and where they were last painted (document
    // coordinates), and the area of link `index` (in order of appearance).
    std::vector<MdObject*> objects() const;
    QRectF objectRect(const MdObject* object) const;
    template <typename T>
    std::vector<T*> objectsOf() const {
        std::vector<T*> out;
        for (MdObject* o : objects()) {
            if (auto* t = dynamic_cast<T*>(o)) {
                out.push_back(t);
            }
        }
        return out;
    }
    QRect linkRect(int index) const;
    int linkCount() const { return int(links_.size()); }
    int hoveredLink() const { return hoveredLink_; }
    QColor linkColorAt(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    friend class MdObjectHandler;
    friend struct DocumentBuilder;

    struct Link {
        int start = 0;
        int end = 0;
        std::shared_ptr<const MdBlock> block;
    };

    int addObject(std::unique_ptr<MdObject> object);
    MdObject* objectAt(QPointF docPos, QPointF* local) const;
    int linkAt(QPoint viewportPos) const;
    void setHoveredLink(int index);
    // Boxes of quotes and callouts, and the fills (`borders` false) or borders of tables.
    void paintFrames(QPainter& painter, class QTextFrame* frame, bool borders);
    QRectF frameBox(QTextFrame* frame) const;
    void tableCorners(QTextFrame* frame, class QPainterPath& corners) const;
    void fitHeight();
    QPointF docPos(QPointF viewportPos) const;

    framework::Clock* clock_;
    MdObjectHandler* handler_;
    std::vector<std::unique_ptr<MdObject>> objects_;
    mutable QHash<const MdObject*, QRectF> rects_;
    std::vector<Link> links_;
    // Document position, sizes of the registries and the format of the paragraph where each
    // top-level span began (later spans may raise that paragraph's line height).
    struct TopStart {
        int position;
        size_t objects;
        size_t links;
        QTextBlockFormat format;
    };
    std::vector<TopStart> topStarts_;
    int hoveredLink_ = -1;
    int pressedLink_ = -1;
    MdObject* hoveredObject_ = nullptr;
};

}  // namespace qd::widgets
