#pragma once

#include "framework/ui/widgets/box/box_style.h"

#include <QColor>
#include <QList>

#include <optional>

namespace qd::framework {

enum class GroupingType { row, column, wrap };
// The group is always centred on every axis; the enumerations name that choice.
enum class MainGroupAlignment { center };
enum class CrossGroupAlignment { center };
enum class GroupRunAlignment { center };

// The look and layout of a group of buttons. An immutable value: make it with
// `buildGroupButtonOptions` or take `defaultGroupButtonOptions()`.
struct GroupButtonOptions {
    EdgeInsets textPadding;
    Qt::Alignment textAlign = Qt::AlignCenter;
    qreal spacing = 0;
    qreal runSpacing = 0;
    TextStyle selectedTextStyle;
    TextStyle unselectedTextStyle;
    QColor selectedColor;
    std::optional<QColor> selectedBackgroundColor;
    // Carried to each button; it does not change a button's fill.
    QColor unselectedColor;
    std::optional<QColor> selectedBorderColor;
    std::optional<QColor> unselectedBorderColor;
    std::optional<qreal> borderRadius;  // none: square corners
    QList<BoxShadow> selectedShadow;
    QList<BoxShadow> unselectedShadow;
    std::optional<qreal> buttonHeight;
    std::optional<qreal> buttonWidth;
    MainGroupAlignment mainGroupAlignment = MainGroupAlignment::center;
    CrossGroupAlignment crossGroupAlignment = CrossGroupAlignment::center;
    GroupRunAlignment groupRunAlignment = GroupRunAlignment::center;
    GroupingType groupingType = GroupingType::wrap;
};

// The named arguments of `buildGroupButtonOptions`; each absent one takes its default.
struct GroupButtonOptionsArgs {
    std::optional<qreal> borderRadius;  // default 28
    std::optional<qreal> buttonHeight;
    std::optional<qreal> buttonWidth;
    std::optional<GroupingType> groupingType;  // default wrap
    std::optional<QColor> selectedBackgroundColor;
    std::optional<QColor> selectedBorderColor;
    std::optional<QColor> selectedColor;
    std::optional<TextStyle> selectedTextStyle;
    std::optional<QColor> unselectedBorderColor;
    std::optional<QColor> unselectedColor;
    std::optional<TextStyle> unselectedTextStyle;
};

GroupButtonOptions buildGroupButtonOptions(const GroupButtonOptionsArgs& args = {});

// Made once, on first use, with every default.
const GroupButtonOptions& defaultGroupButtonOptions();

}  // namespace qd::framework
