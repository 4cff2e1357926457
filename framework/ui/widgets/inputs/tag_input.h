#pragma once

#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QScrollArea;

namespace qd::framework {

class TextLabel;

// The tags of one tag input, in order. Starting tags are kept as given (an empty one included);
// `submit` adds a typed tag, ignoring blank text.
class TagController : public QObject {
    Q_OBJECT

public:
    explicit TagController(QStringList initialTags = {}, QObject* parent = nullptr);

    const QStringList& tags() const { return tags_; }
    bool hasTags() const { return !tags_.isEmpty(); }
    // Adds the trimmed text; false (nothing added) for blank text.
    bool submit(const QString& text);
    void removeAt(int index);

signals:
    void tagsChanged();

private:
    QStringList tags_;
};

// A one-line field with its tags as chips at its left (a sideways-scrolling strip at most
// `stripFraction` of the window's width), each with a remove icon; Enter adds the typed text.
// Below it the note "按回车确认标签"; while there is no tag the field shows "输入标签...".
class TagInput : public QWidget {
    Q_OBJECT

public:
    explicit TagInput(TagController* controller, QWidget* parent = nullptr, qreal stripFraction = 0.8);

    TagController* controller() const { return controller_; }
    QLineEdit* lineEdit() const { return edit_; }
    // The chip views in tag order (for probes).
    QList<QWidget*> chips() const { return chips_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void limitStrip();

    TagController* controller_;
    QWidget* frame_;
    QScrollArea* strip_;
    QWidget* stripContent_;
    QHBoxLayout* stripLayout_;
    QLineEdit* edit_;
    QList<QWidget*> chips_;
    qreal stripFraction_;
};

}  // namespace qd::framework
