#pragma once

#include "client/user_mode/user_mode_persistence.h"
#include "framework/data/preferences/shared_preference_helper.h"
#include "framework/stores/helper_backed_preferences.h"
#include "framework/stores/language_store.h"
#include "models/research/user_subject.h"
#include "testing/fake_clock.h"
#include "testing/fakes/fake_preferences.h"
#include "testing/fakes/fake_secure_store.h"
#include "testing/run_task.h"

#include <memory>

namespace qd::client {

// The preference helper, the edition store and the subject-mode persistence over in-memory
// stores, in the research edition.
struct UserModeServices {
    UserModeServices() {
        test::runTask(helper.load());
        languages = std::make_unique<framework::LanguageStore>(languagePreferences);
        setEdition(QStringLiteral("RES"));
        persistence = std::make_unique<UserModePersistence>(helper, *languages, clock);
    }

    void setEdition(const QString& code) {
        test::runTask(languages->changeLanguage(QStringLiteral("zh"), code));
    }

    test::FakePreferences plain;
    test::FakeSecureStore secure;
    framework::SharedPreferenceHelper helper{plain, secure};
    framework::HelperLanguagePreferences languagePreferences{helper};
    std::unique_ptr<framework::LanguageStore> languages;
    test::FakeClock clock;
    std::unique_ptr<UserModePersistence> persistence;
};

// A subject with the fields a subject number gives it.
inline models::UserSubject testSubject(qint64 id, const QString& name) {
    models::UserSubject subject;
    subject.id = id;
    subject.name = name;
    subject.gender = 1;
    subject.status = 1;
    return subject;
}

}  // namespace qd::client
