#include "framework/stores/theme_store.h"

#include "framework/core/errors.h"
#include "framework/stores/theme_preferences.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <optional>

namespace qd::framework {
namespace {

using test::runTask;

class FakeThemePreferences final : public ThemePreferences {
public:
    bool isDarkMode() const override { return stored.value_or(false); }

    QCoro::Task<bool> setDarkMode(bool dark) override {
        if (failWrites) {
            throw Error("preferences file is read-only");
        }
        stored = dark;
        co_return true;
    }

    std::optional<bool> stored;
    bool failWrites = false;
};

TEST(ThemeStore, LoadsTheStoredChoice) {
    struct Case {
        const char* name;
        std::optional<bool> stored;
        bool dark;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, false},
        {"stored false", false, false},
        {"stored true", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeThemePreferences preferences;
        preferences.stored = c.stored;
        EXPECT_EQ(ThemeStore(preferences).darkMode().get(), c.dark);
    }
}

TEST(ThemeStore, ToggledChoiceIsSeenAtOnceAndSurvivesARestart) {
    FakeThemePreferences preferences;
    ThemeStore store(preferences);
    QList<bool> seen;
    auto sub = observe(store.darkMode(), nullptr, [&] { seen << store.darkMode().get(); });

    EXPECT_TRUE(runTask(store.setDarkMode(!store.darkMode().get())));
    EXPECT_EQ(preferences.stored, true);
    EXPECT_TRUE(ThemeStore(preferences).darkMode().get());

    EXPECT_TRUE(runTask(store.setDarkMode(!store.darkMode().get())));
    EXPECT_EQ(preferences.stored, false);
    EXPECT_FALSE(ThemeStore(preferences).darkMode().get());
    EXPECT_EQ(seen, (QList<bool>{true, false}));
}

TEST(ThemeStore, AFailedWriteIsReportedAndTheChoiceHoldsForTheRun) {
    FakeThemePreferences preferences;
    preferences.failWrites = true;
    ThemeStore store(preferences);
    EXPECT_FALSE(runTask(store.setDarkMode(true)));
    EXPECT_TRUE(store.darkMode().get());
    EXPECT_EQ(preferences.stored, std::nullopt);
}

TEST(ThemeStore, Description) {
    FakeThemePreferences preferences;
    EXPECT_EQ(ThemeStore(preferences).description(), "\n    ");
}

}  // namespace
}  // namespace qd::framework
