#include "framework/ui/widgets/group_button/group_button_options.h"

namespace qd::framework {

namespace {

const QColor kBlue = QColor::fromRgba(0xFF2196F3);
const QColor kWhite = QColor::fromRgba(0xFFFFFFFF);
const QColor kBlack87 = QColor(0, 0, 0, 221);

}  // namespace

GroupButtonOptions buildGroupButtonOptions(const GroupButtonOptionsArgs& args) {
    GroupButtonOptions o;
    o.textPadding = EdgeInsets::symmetric(18, 14);
    o.textAlign = Qt::AlignCenter;
    o.spacing = 12;
    o.runSpacing = 12;
    o.selectedTextStyle = args.selectedTextStyle.value_or(TextStyle{{}, 16, 600, kWhite});
    o.unselectedTextStyle = args.unselectedTextStyle.value_or(TextStyle{{}, 16, 500, kBlack87});
    o.selectedColor = args.selectedColor.value_or(kBlue);
    o.selectedBackgroundColor = args.selectedBackgroundColor.value_or(kBlue);
    o.unselectedColor = args.unselectedColor.value_or(kWhite);
    o.selectedBorderColor = args.selectedBorderColor.value_or(kBlue);
    o.unselectedBorderColor = args.unselectedBorderColor.value_or(kWhite);
    o.borderRadius = args.borderRadius.value_or(28);
    o.buttonHeight = args.buttonHeight;
    o.buttonWidth = args.buttonWidth;
    o.groupingType = args.groupingType.value_or(GroupingType::wrap);
    return o;
}

const GroupButtonOptions& defaultGroupButtonOptions() {
    static const GroupButtonOptions options = buildGroupButtonOptions();
    return options;
}

}  // namespace qd::framework
