#pragma once
// A window manager on the test's X server: openbox started and ended with an object, and
// whether one runs.
#include <X11/Xlib.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace qbtest {

// openbox on the test's X server while the object lives.
class cOpenbox {
public:
    cOpenbox() : m_Pid(fork())
    {
        if (m_Pid == 0) {
            execlp("openbox", "openbox", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~cOpenbox()
    {
        if (m_Pid <= 0) return;
        kill(m_Pid, SIGTERM);
        waitpid(m_Pid, nullptr, 0);
    }
    cOpenbox(const cOpenbox&) = delete;
    cOpenbox& operator=(const cOpenbox&) = delete;

private:
    pid_t m_Pid;
};

// Whether a window manager has named its window on the root.
inline bool WindowManagerRuns(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                                          &format, &items, &after, &data) == Success && data && items == 1;
    if (data) XFree(data);
    return found;
}

}  // namespace qbtest
