#pragma once

#include "tessary/widgets/resource/models/open_file_tab.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace qd::tessary {

// The strip of open files above the file preview: one tab per file in list order, scrolling
// sideways, and a close-all button ("关闭所有") at its right end. Empty without tabs.
class FileTabBar : public QWidget {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void(const QString& path)> onSelect;
        std::function<void(const QString& path)> onClose;
        std::function<void()> onCloseAll;
    };

    FileTabBar(const QList<OpenFileTab>& tabs, const std::optional<QString>& selectedPath, Callbacks callbacks,
               int tabWidth = 160, QWidget* parent = nullptr);

    // The tab items in order (tests click them).
    QList<QWidget*> tabItems() const { return items_; }

private:
    QList<QWidget*> items_;
};

}  // namespace qd::tessary
