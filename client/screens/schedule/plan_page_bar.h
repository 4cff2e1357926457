#pragma once

#include <QWidget>

#include <functional>

namespace qd::client {

// `list` scrolling above a numbered page bar, as one page of a paged list; choosing a page reports
// its index (from 0).
QWidget* pagedList(QWidget* list, int pages, int current, std::function<void(int)> onChoose, QWidget* parent);

}  // namespace qd::client
