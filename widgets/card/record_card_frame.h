#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace qd::framework {
class CommonContainer;
class TextLabel;
}  // namespace qd::framework

namespace qd::widgets {

class CardBand;

// What one record card puts into the shared frame.
struct RecordCardParts {
    QWidget* head = nullptr;
    QWidget* body = nullptr;  // none: the card has no body
    QString time;             // the record's time, shown at the band's start
    QList<QWidget*> actions;  // after the time, in order (gaps and spacers included)
    qreal width = 0;          // 0 or less: as wide as the parent allows
    qreal margin = 0;
};

// The frame the record cards share: a card box (corner radius 15, no border, no inner padding)
// around a left-aligned column of a 5 gap, the head, the body and, 20 below, the light blue band
// holding the record's time (black at 54 %, size 16, one line) and the card's actions.
class RecordCardFrame : public QWidget {
    Q_OBJECT

public:
    framework::CommonContainer* box() const { return box_; }
    framework::TextLabel* timeLabel() const { return time_; }
    CardBand* band() const { return band_; }

    // A record's title as a card head shows it: centred, size 18, weight 800.
    static framework::TextLabel* headTitle(const QString& text);
    // The band's raised button with `text` in `color` (the main colour unless told).
    static QWidget* actionButton(const QString& text, std::function<void()> action, QColor color = {});

protected:
    explicit RecordCardFrame(QWidget* parent = nullptr);
    // Builds the card once, from the constructor of the card.
    void build(RecordCardParts parts);

private:
    framework::CommonContainer* box_ = nullptr;
    framework::TextLabel* time_ = nullptr;
    CardBand* band_ = nullptr;
};

}  // namespace qd::widgets
