#pragma once

namespace qd::client {

class ScreenRegistry;

// The developer pages (the date picker demo). The route table adds their routes only when they
// are registered; the shell registers them when the deployment setting asks for them.
void registerDevelopmentScreens(ScreenRegistry& screens);

}  // namespace qd::client
