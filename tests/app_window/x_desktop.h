#pragma once
// X servers and openbox for the window tests: an X server of the test's own (so that several
// games can show full screen at once, each on its screen) and openbox on a display, ready to
// manage windows once made.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/process_wait.h"

namespace qbtest {

// A child process run with execvp; ended with SIGTERM and reaped with the object.
class cChildProgram {
public:
    cChildProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                  int keepFd = -1)
    {
        m_Pid = fork();
        if (m_Pid != 0) return;
        for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
        // Quiet: openbox and Xvfb talk on standard error about menus and fonts.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepFd) close(fd);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    ~cChildProgram() { End(); }
    // Ends the program now (SIGTERM) and reaps it.
    void End()
    {
        if (m_Pid <= 0) return;
        kill(m_Pid, SIGTERM);
        waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }
    cChildProgram(const cChildProgram&) = delete;
    cChildProgram& operator=(const cChildProgram&) = delete;
    bool Started() const { return m_Pid > 0; }
    pid_t Pid() const { return m_Pid; }

private:
    pid_t m_Pid = -1;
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

// Whether a window manager manages the window (it sets WM_STATE on its clients).
inline bool Managed(Display* display, Window window)
{
    const Atom state = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, window, state, 0, 2, False, AnyPropertyType, &type, &format, &items,
                                          &after, &data) == Success && data && items >= 1;
    if (data) XFree(data);
    return found;
}

// openbox on a display while the object lives (`bound`: on its CPU time, see process_wait.h).
// Ready() once it manages windows: it names
// itself on the root early in its start-up, but a window mapped in the moments after that can
// stay unmanaged (and unmapped) until another event reaches it, as openbox 3.6 leaves events
// it read in during its start-up unhandled until the next one comes. A window it has managed,
// while the root is touched to bring it events, shows that it serves its requests.
class cOpenbox {
public:
    cOpenbox(Display* display, const std::string& displayName, std::chrono::milliseconds bound)
        : m_Program({"openbox"}, {"DISPLAY=" + displayName})
    {
        if (!m_Program.Started()) return;
        if (!WaitOnProcess(m_Program.Pid(), [&] { return WindowManagerRuns(display); }, bound)) return;
        const Window root = DefaultRootWindow(display);
        const Window probe = XCreateSimpleWindow(display, root, 0, 0, 8, 8, 0, 0, 0);
        XMapWindow(display, probe);
        const Atom nudge = XInternAtom(display, "QB_TEST_NUDGE", False);
        unsigned char byte = 0;
        m_bReady = WaitOnProcess(
            m_Program.Pid(),
            [&] {
                XSync(display, False);
                return Managed(display, probe);
            },
            [&] {
                ++byte;
                XChangeProperty(display, root, nudge, XA_INTEGER, 8, PropModeReplace, &byte, 1);
                XSync(display, False);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            },
            bound);
        XDestroyWindow(display, probe);
        XSync(display, False);
    }
    bool Ready() const { return m_bReady; }

private:
    cChildProgram m_Program;
    bool m_bReady = false;
};

// openbox on the display when wanted (the case of a test's table run under a window manager),
// none else.
inline std::unique_ptr<cOpenbox> OpenboxIf(bool wanted, Display* display, const std::string& displayName,
                                           std::chrono::milliseconds bound)
{
    return wanted ? std::make_unique<cOpenbox>(display, displayName, bound) : nullptr;
}

// A window of a process anywhere in the tree below `parent` (a window manager puts its clients
// inside frames of its own), found through the _NET_WM_PID that SDL sets on it, a shown one
// when asked (a hidden game window may come before a box's); 0 when it has none.
inline Window FindWindowOf(Display* display, Window parent, pid_t pid, bool shownOnly = false)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parentOut = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success && data) {
            XWindowAttributes attributes{};
            if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid &&
                (!shownOnly || (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)))
                found = children[i];
            XFree(data);
        }
        if (!found) found = FindWindowOf(display, children[i], pid, shownOnly);
    }
    if (children) XFree(children);
    return found;
}

// An Xvfb server of the test's own, on a display number it chose itself (`bound`: on its CPU
// time, see process_wait.h).
class cXServer {
public:
    explicit cXServer(const std::string& screen, std::chrono::milliseconds bound)
        : m_Pipe(MakePipe()),
          m_Program({"Xvfb", "-displayfd", std::to_string(m_Pipe.write), "-screen", "0", screen, "-nolisten", "tcp"}, {},
                    m_Pipe.write)
    {
        close(m_Pipe.write);
        std::string number;
        char c = 0;
        // Xvfb writes the display's number and a newline once it takes connections.
        pollfd ready{m_Pipe.read, POLLIN, 0};
        WaitOnProcess(
            m_Program.Pid(),
            [&] {
                while (c != '\n' && poll(&ready, 1, 0) == 1 && read(m_Pipe.read, &c, 1) == 1)
                    if (c != '\n') number += c;
                return c == '\n';
            },
            [&] { poll(&ready, 1, 10); }, bound);
        close(m_Pipe.read);
        if (c != '\n' || number.empty()) return;
        m_Name = ":" + number;
        m_lpDisplay = XOpenDisplay(m_Name.c_str());
    }
    ~cXServer()
    {
        if (m_lpDisplay) XCloseDisplay(m_lpDisplay);
    }
    cXServer(const cXServer&) = delete;
    cXServer& operator=(const cXServer&) = delete;
    Display* Open() const { return m_lpDisplay; }
    const std::string& Name() const { return m_Name; }
    // Ends the server, as a session's end does (this side's connection is closed first).
    void End()
    {
        if (m_lpDisplay) XCloseDisplay(m_lpDisplay);
        m_lpDisplay = nullptr;
        m_Program.End();
    }

private:
    struct cPipe {
        int read = -1, write = -1;
    };
    static cPipe MakePipe()
    {
        int fds[2] = {-1, -1};
        if (pipe(fds) != 0) return cPipe{};
        return cPipe{fds[0], fds[1]};
    }
    cPipe m_Pipe;
    cChildProgram m_Program;
    std::string m_Name;
    Display* m_lpDisplay = nullptr;
};

}  // namespace qbtest
