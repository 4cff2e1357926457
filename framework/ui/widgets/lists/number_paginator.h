#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QHBoxLayout;

namespace qd::framework {

// The numbered page bar under a paged list or grid: a back chevron, the page numbers and a forward
// chevron, centred in a row of fixed height. The current page is filled in the main colour. With
// more pages than fit, the first and the last page stay, the pages around the current one show and
// "…" stands for the pages left out. Pages are counted from 0 in the interface and shown from 1.
class NumberPaginator : public QWidget {
    Q_OBJECT

public:
    struct Options {
        int numberPages = 1;  // below 1 counts as 1
        int initialPage = 0;
        int height = 48;
        int maxEntries = 7;  // numbers and gaps shown at most (at least 5)
    };

    explicit NumberPaginator(Options options, QWidget* parent = nullptr);

    int numberPages() const { return numberPages_; }
    int currentPage() const { return current_; }
    // A new page count (after a reload); the current page is kept when it still exists, else the
    // last page becomes current. Emits nothing.
    void setNumberPages(int pages);
    // Shows `index` (clamped) as current without emitting `pageChanged`.
    void setCurrentPage(int index);
    // Chooses `index` as the user does: when it differs from the current page it becomes current
    // and `pageChanged` is emitted.
    void choosePage(int index);

    // What the bar shows for `pages` pages with `current` chosen: page indexes in order, -1 for a
    // gap ("…").
    static QList<int> visibleEntries(int pages, int current, int maxEntries);

    // The number button of page `index`, or null when that page is not shown; the chevrons.
    QAbstractButton* pageButton(int index) const;
    QAbstractButton* backButton() const { return back_; }
    QAbstractButton* forwardButton() const { return forward_; }

signals:
    void pageChanged(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    Options options_;
    int numberPages_ = 1;
    int current_ = 0;
    QHBoxLayout* numbers_;
    QAbstractButton* back_;
    QAbstractButton* forward_;
    QList<QPair<int, QAbstractButton*>> buttons_;
};

}  // namespace qd::framework
