#pragma once

namespace qd::framework {
class Clock;
class Locator;
}  // namespace qd::framework

namespace qd::client {

// The conversation loop's process-wide context services: context compaction (its service and
// store) and the sub-agent executor with the agent service over it. The executor and the agent
// service are made on first use from the registered provider manager, tool manager and agent
// registry.
void registerContextServices(framework::Locator& locator, framework::Clock& clock);

}  // namespace qd::client
