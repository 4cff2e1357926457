#pragma once

#include <QString>

#include <memory>

namespace qd::framework {
class AuthStore;
}

namespace qd::client {

// "/login/review/<status>".
QString reviewRoute(int status);
// Where an account that may enter goes: the edition chooser while this research desktop has no
// edition chosen yet, else the account's home page.
QString entryRoute(const framework::AuthStore& auth);

enum class AfterLogin {
    // The edition chooser first when no edition has been chosen (the code screen).
    entryRoute,
    // Straight to the home page (registration).
    homePage,
};

// What the code and registration screens do once the store has signed the account in: mark the
// login as stored, then on the next turn of the event loop route the account by its status.
void navigateAfterLogin(const std::shared_ptr<framework::AuthStore>& auth, AfterLogin target);

}  // namespace qd::client
