#pragma once

namespace zentavo {

// --version and --help answer on a terminal without a display too (a packager's, an ssh
// session's): the window system is not needed for them, so before the application is made
// they choose the offscreen platform, unless the caller chose one.
class DisplayFreeOptions {
public:
    static void prepare(int argc, char* argv[]);
};

} // namespace zentavo
