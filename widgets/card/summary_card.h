#pragma once

#include "widgets/card/record_card_frame.h"

#include <QtGlobal>

#include <functional>

namespace qd::models {
struct CategoryItemData;
struct UserSummary;
}  // namespace qd::models

namespace qd::widgets {

// A subject's summary: its title, then one row per item (icon, title and the value as a link),
// the time and, when editable, "修改". A link edits its item (`onEdit(nodeId)`), "修改" the whole
// summary (`onEdit(-1)`); without `onEdit` the links do nothing and the body takes its content's
// height instead of 300.
class SummaryCard : public RecordCardFrame {
    Q_OBJECT

public:
    using EditAction = std::function<void(qint64)>;

    explicit SummaryCard(const models::UserSummary& summary, EditAction onEdit = {},
                         QWidget* parent = nullptr);

    // The link of an item: the value alone when the label is absent or equal to it, else the label
    // followed by the value in full-width parentheses.
    static QString linkText(const models::CategoryItemData& item);

    // The item links in order, and the "修改" button (null without `onEdit`).
    QList<QWidget*> links() const { return links_; }
    QWidget* editButton() const { return editButton_; }

private:
    QList<QWidget*> links_;
    QWidget* editButton_ = nullptr;
};

}  // namespace qd::widgets
