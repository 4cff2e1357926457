#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace qd::client {

// A row of numbered page buttons under a plan list; the current one is filled. Choosing a page
// reports its index (from 0).
class PlanPageBar : public QWidget {
    Q_OBJECT

public:
    PlanPageBar(int pages, int current, std::function<void(int)> onChoose, QWidget* parent = nullptr);

    const QList<QAbstractButton*>& pageButtons() const { return buttons_; }

private:
    QList<QAbstractButton*> buttons_;
};

// `list` scrolling above a page bar, as one page of a paged list.
QWidget* pagedList(QWidget* list, int pages, int current, std::function<void(int)> onChoose, QWidget* parent);

}  // namespace qd::client
