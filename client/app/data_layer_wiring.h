#pragma once

#include <memory>

namespace qd::framework {
class Clock;
class DioClient;
}  // namespace qd::framework

namespace qd::client {

// The client data layer's part of the ordered service list, in three steps placed where the list
// registers clients, repositories and stores. Each object is registered after what it is built with.

// The item client, the solution-side shells and stores, then the scoring, dialogue, research,
// tagging, comparison and project clients.
void registerDataLayerClients(const std::shared_ptr<framework::DioClient>& dio);
// Item, work, research, scoring, dialogue and project repositories.
void registerDataLayerRepositories();
// Work, research, scoring, dialogue and project stores.
void registerDataLayerStores(framework::Clock& clock);

// The account teardown's step: the project and research stores forget the account's projects,
// groups, members and open subject.
void resetDataLayerAccountStores();

// Reloads the project store's projects and groups without waiting (on "onAuthSuccess" and after
// an edition change); does nothing before the store is registered.
void reloadProjectsAndGroups();

}  // namespace qd::client
