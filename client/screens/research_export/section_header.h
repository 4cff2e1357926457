#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

// The export area's section heading. The assistant pages have a heading of the same name with an
// icon, a colour and a badge; the namespaces keep the two apart.
namespace qd::client::research_export {

// One row: the title (18 point, semibold), a flexible gap and the text button "查看更多", which runs
// `onMore`.
class SectionHeader : public QWidget {
    Q_OBJECT

public:
    SectionHeader(const QString& title, std::function<void()> onMore, QWidget* parent = nullptr);

    QPushButton* moreButton() const { return more_; }

private:
    QPushButton* more_;
};

}  // namespace qd::client::research_export
