#pragma once

#include <QString>

#include <optional>

namespace qd::framework {
class Locator;
}

namespace qd::tessary {
class TodoListStore;
}

namespace qd::client {

// Makes the to-do list's confirmations create backend user tasks: each confirmed item is posted
// through the user API's addUserTask for its owner, else for the signed-in account. What an
// assistant workspace's chat does when it binds a sandbox's stores. Without a user API in the
// locator the list is left as it is (confirmations stay local) and false is returned.
bool bindTodoUserTaskSync(tessary::TodoListStore& store, framework::Locator& locator, QString sourceKivoId,
                          std::optional<QString> sourceSessionId, bool preferActiveClinicalUser = false);

}  // namespace qd::client
