#include "client/screens/dev/development_screens.h"

#include "client/routes/screen_registry.h"
#include "framework/core/clock.h"
#include "widgets/date/date_picker_demo_page.h"

namespace qd::client {

void registerDevelopmentScreens(ScreenRegistry& screens) {
    screens.add(QStringLiteral("DatePickerDemoPage"), [](const ScreenArgs&) -> QWidget* {
        return new widgets::DatePickerDemoPage(framework::Clock::system());
    });
}

}  // namespace qd::client
