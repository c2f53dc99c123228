#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace testenv {

// An X server of this test program's own. Tests that show windows, grab what the
// screen shows or move the pointer cannot share a server with test programs running
// beside them: another program's window lying over the grabbed area, or its drag
// moving the one pointer, fails a test that did nothing wrong.
class PrivateDisplay
{
public:
    PrivateDisplay() = default;
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;

    // Starts Xvfb on a display it picks itself and points DISPLAY at it: one X screen per
    // entry of screens ("WxHxD"), one of 1920 x 1080 without any. False (DISPLAY untouched)
    // where no Xvfb can be started.
    bool start(const std::vector<std::string> &screens = {});
    // The same for the programs a test starts: this program's DISPLAY stays; the new
    // server's name (":N"), empty where none could be started.
    std::string startForOthers(const std::vector<std::string> &screens = {});
    // The server killed outright, as when it crashes; false when none ran.
    bool killServer();

private:
    std::string launch(const std::vector<std::string> &screens);

    pid_t m_pid = -1;
};

} // namespace testenv
