#pragma once

namespace qd::client {

class ScreenRegistry;

// Puts the task-plan page ("/schedule"), the subjects' plan list ("/schedule/subTask/...") and the
// group plan editor ("/schedule/edit") into the route table's registry.
void registerScheduleScreens(ScreenRegistry& screens);

}  // namespace qd::client
