#pragma once

#include "framework/ui/widgets/group_button/group_button_options.h"

#include <QAbstractButton>

namespace qd::framework {

// One standard button of a group: drawn from the group's options as selected, unselected or
// disabled. A disabled item still takes clicks and keys (the group turns them into the disable
// callback) but looks disabled.
class GroupButtonItem : public QAbstractButton {
    Q_OBJECT

public:
    GroupButtonItem(const QString& text, const GroupButtonOptions& options, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setDisabledLook(bool disabled);
    bool hasDisabledLook() const { return disabled_; }

    // What the item paints, resolved from the options and its state (for tests and probes).
    QColor fillColor() const;
    std::optional<QColor> borderColor() const;
    TextStyle labelStyle() const;
    const QList<BoxShadow>& shadows() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EdgeInsets buttonPadding() const;
    // Room around the button for its shadows.
    EdgeInsets shadowRoom() const;

    GroupButtonOptions options_;
    bool selected_ = false;
    bool disabled_ = false;
};

}  // namespace qd::framework
