#include "framework/ui/theme/text_theme.h"

namespace qd::framework {

TextTheme TextTheme::standard(const QString& family) {
    const auto style = [&family](qreal size, int weight) {
        return TextStyle{family, size, weight, QColor()};
    };
    return TextTheme{
        style(57, 400), style(45, 400), style(36, 400),  // display
        style(32, 400), style(28, 400), style(24, 400),  // headline
        style(22, 400), style(16, 500), style(14, 500),  // title
        style(16, 400), style(14, 400), style(12, 400),  // body
        style(14, 500), style(12, 500), style(11, 500),  // label
    };
}

}  // namespace qd::framework
