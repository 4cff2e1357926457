#include "widgets/markdown/gpt_markdown_config.h"

#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"

namespace qd::widgets {

MdContext MdContext::fromTheme(const framework::ThemeData& app,
                               std::shared_ptr<const GptMarkdownThemeData> theme) {
    MdContext c;
    c.theme = theme ? std::move(theme)
                    : std::make_shared<const GptMarkdownThemeData>(GptMarkdownThemeData::fromTheme(app));
    const framework::ColorScheme& s = app.colorScheme;
    c.onSurface = s.onSurface;
    c.surface = s.surface;
    c.onInverseSurface = s.onInverseSurface.isValid() ? s.onInverseSurface : s.surface;
    c.primary = s.primary;
    c.onPrimary = s.onPrimary;
    c.primaryContainer = s.primaryContainer.isValid() ? s.primaryContainer : s.primary;
    c.onPrimaryContainer = s.onPrimaryContainer.isValid() ? s.onPrimaryContainer : s.onPrimary;
    c.bodyMediumSize = app.textTheme.bodyMedium.fontSize;
    return c;
}

MdContext MdContext::current() {
    return fromTheme(framework::currentTheme());
}

}  // namespace qd::widgets
