#include "framework/stores/helper_backed_preferences.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "framework/stores/language_store.h"
#include "framework/stores/theme_store.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/fakes/fake_secure_store.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

namespace {

using namespace qd::framework;

// The stores keep their choices in the real preference helper, and a new run reads them back.
TEST(HelperBackedPreferences, EditionAndThemeSurviveANewRun) {
    qd::test::FakePreferences plain;
    qd::test::FakeSecureStore secure;
    {
        SharedPreferenceHelper helper(plain, secure);
        qd::test::runTask(helper.load());
        HelperLanguagePreferences languagePrefs(helper);
        HelperThemePreferences themePrefs(helper);
        LanguageStore language(languagePrefs);
        ThemeStore theme(themePrefs);
        EXPECT_TRUE(qd::test::runTask(language.changeLanguage(QStringLiteral("zh"), QStringLiteral("SCA"))));
        EXPECT_TRUE(qd::test::runTask(theme.setDarkMode(true)));
    }
    SharedPreferenceHelper helper(plain, secure);
    qd::test::runTask(helper.load());
    EXPECT_EQ(plain.value(QStringLiteral("language_code")).toString(), QStringLiteral("SCA"));
    HelperLanguagePreferences languagePrefs(helper);
    HelperThemePreferences themePrefs(helper);
    LanguageStore language(languagePrefs);
    ThemeStore theme(themePrefs);
    EXPECT_EQ(language.code().get(), QStringLiteral("SCA"));
    EXPECT_TRUE(theme.darkMode().get());
}

}  // namespace
