#pragma once

#include "tessary/core/skills/skill_info.h"
#include "tessary/core/task/models/workspace_file.h"
#include "tessary/widgets/input/input_triggers.h"

#include <QFrame>
#include <QList>

#include <functional>

class QVBoxLayout;
class QScrollArea;

namespace qd::tessary {

// The raised card of a suggestion list floating above the chat input: a scrolling column of rows
// that shrinks to its content within its limits. Empty, it takes no space and draws nothing.
class SuggestionOverlay : public QFrame {
    Q_OBJECT

public:
    int rowCount() const { return int(rows_.size()); }
    // What a press on the row does.
    void activate(int row);
    QString rowTitle(int row) const;
    QSize sizeHint() const override;

signals:
    // The rows were laid out anew: the size to give the overlay may have changed.
    void placementWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    struct Limits {
        int minWidth = 0;
        int maxWidth = 0;
        int maxHeight = 0;
        int radius = 8;
        bool outlined = false;
    };
    SuggestionOverlay(Limits limits, QWidget* parent);
    // Replaces the rows; `onPress[i]` runs for row i.
    void setRows(QList<QWidget*> rows, QStringList titles, QList<std::function<void()>> onPress);
    // A row: a badge or icon, the title and, when not empty, one line of subdued detail.
    static QWidget* row(QWidget* leading, const QString& title, int titleWeight, const QString& detail,
                        qreal detailSize);

private:
    void paintEvent(QPaintEvent* event) override;

    Limits limits_;
    QScrollArea* scroll_;
    QWidget* body_;
    QVBoxLayout* column_;
    QList<QWidget*> rows_;
    QStringList titles_;
    QList<std::function<void()>> onPress_;
};

// The skills offered after "@skill:".
class SkillMentionOverlay : public SuggestionOverlay {
    Q_OBJECT

public:
    explicit SkillMentionOverlay(std::function<void(const SkillInfo&)> onSelect, QWidget* parent = nullptr);
    void setSkills(const QList<SkillInfo>& skills);

private:
    std::function<void(const SkillInfo&)> onSelect_;
};

// The workspace files offered after "@".
class MentionFileOverlay : public SuggestionOverlay {
    Q_OBJECT

public:
    explicit MentionFileOverlay(std::function<void(const WorkspaceFile&)> onSelect, QWidget* parent = nullptr);
    void setFiles(const QList<WorkspaceFile>& files);

private:
    std::function<void(const WorkspaceFile&)> onSelect_;
};

// The commands offered while the text starts with "/".
class CommandPaletteOverlay : public SuggestionOverlay {
    Q_OBJECT

public:
    explicit CommandPaletteOverlay(std::function<void(const QString& name)> onSelect, QWidget* parent = nullptr);
    void setCommands(const QList<SlashCmd>& commands);

private:
    std::function<void(const QString&)> onSelect_;
};

}  // namespace qd::tessary
