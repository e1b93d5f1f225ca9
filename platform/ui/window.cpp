/*
 * Keeps, under one mutex, a record for each window (style, outer rectangle in screen coordinates,
 * client size, show state and CP932 title) and a map from registered class names to window
 * procedures, and the Win32-style calls read and change those records. The first top-level window
 * that is not of the dialog class becomes the main window, and changes made to it through these
 * calls are handed to the window thread for its SDL window once the lock is released. Frames come
 * from the style through the system metrics, so the outer rectangle is rebuilt from the client
 * origin and size whenever either changes. The event drain reports desktop changes back through
 * the Note functions.
 */
#include "platform/ui/window.h"

#include <SDL2/SDL.h>

#include <map>
#include <mutex>
#include <string>
#include <cstring>

#include "platform/os/messages.h"
#include "platform/ui/icon.h"
#include "platform/ui/sdl_window.h"
#include "platform/os/text.h"

namespace {

// Client size is stored next to the outer rectangle so that a style change or resize can rebuild
// `outer` from it through SetOuterFromClient.
struct cWindowRecord {
    DWORD style = 0;
    RECT outer{};
    int clientWidth = 0;
    int clientHeight = 0;
    bool visible = false;
    bool iconic = false;
    bool zoomed = false;
    std::string title;  // CP932
};

// Guards s_Classes, s_Windows and s_hMainWindow; each function here releases it before
// SendMessageA or any SDL work.
std::mutex s_Mutex;
std::map<std::string, WNDPROC> s_Classes;
std::map<HWND, cWindowRecord> s_Windows;
HWND s_hMainWindow = nullptr;

cWindowRecord* FindLocked(HWND hWnd)
{
    auto it = s_Windows.find(hWnd);
    return it == s_Windows.end() ? nullptr : &it->second;
}

struct cBorders { int left, top, right, bottom; };

// Thick frame takes precedence over dialog frame. With a caption of 20 and frames of 4, WS_CAPTION
// | WS_THICKFRAME gives left 4, top 24, right 4, bottom 4.
cBorders FrameOf(DWORD style, bool menu)
{
    cBorders f{0, 0, 0, 0};
    // Either caption bit adds the caption height, so WS_BORDER alone gives a top border with no
    // side borders.
    if (style & (WS_BORDER | WS_DLGFRAME)) f.top += GetSystemMetrics(SM_CYCAPTION);
    if (style & WS_THICKFRAME) {
        f.left = f.right = GetSystemMetrics(SM_CXFRAME);
        f.top += GetSystemMetrics(SM_CYFRAME);
        f.bottom = GetSystemMetrics(SM_CYFRAME);
    } else if (style & WS_DLGFRAME) {
        f.left = f.right = GetSystemMetrics(SM_CXDLGFRAME);
        f.top += GetSystemMetrics(SM_CYDLGFRAME);
        f.bottom = GetSystemMetrics(SM_CYDLGFRAME);
    }
    // Only OuterRectForClient passes a menu; window records are always measured without one.
    if (menu) f.top += GetSystemMetrics(SM_CYMENU);
    return f;
}

POINT ClientOrigin(const cWindowRecord& w)
{
    const cBorders f = FrameOf(w.style, false);
    return POINT{w.outer.left + f.left, w.outer.top + f.top};
}

// Outer size from the client size under the record's style.
void SetOuterFromClient(cWindowRecord& w, int left, int top)
{
    const cBorders f = FrameOf(w.style, false);
    // With borders {4, 24, 4, 4}, left 100, top 50 and a 640 x 480 client, outer is {100, 50, 748,
    // 558}.
    w.outer = RECT{left, top, left + f.left + w.clientWidth + f.right, top + f.top + w.clientHeight + f.bottom};
}

// What the SDL window of the main window should look like after a change of its record.
struct cSdlPlacement {
    POINT origin;
    int width, height;
    bool resizable;
};

cSdlPlacement PlacementOf(const cWindowRecord& w)
{
    // SDL resizability follows WS_THICKFRAME alone.
    return cSdlPlacement{ClientOrigin(w), w.clientWidth, w.clientHeight, (w.style & WS_THICKFRAME) != 0};
}

// SDL video is called on the window thread only: whatever thread changes a window, the SDL
// window follows there. Never called with s_Mutex held, since the window thread's event
// drain takes it too.
void OnWindowThread(const std::function<void()>& fn) { plat::RunOnWindowThread(fn); }

// `moved`: the client area's place changed. Under a window manager a move asked for again is
// not free: until SDL knows the manager's frame, it places the frame where the client area
// should be, and the client area goes down by the frame.
void MirrorToSdl(HWND hWnd, const cSdlPlacement& p, bool moved)
{
    // Windows other than the main one, or a main one without an SDL window, exist only as records.
    if (hWnd != plat::MainWindowHandle() || !plat::MainSdlWindow()) return;
    OnWindowThread([p, moved] {
        SDL_Window* window = plat::MainSdlWindow();
        // The SDL window is read again on the window thread, since it can be gone there (display
        // lost or window destroyed).
        if (!window) return;
        if (moved) SDL_SetWindowPosition(window, p.origin.x, p.origin.y);
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        // The size is set only when it differs, so a pure move or style change does not resize the
        // SDL window.
        if (width != p.width || height != p.height) SDL_SetWindowSize(window, p.width, p.height);
        SDL_SetWindowResizable(window, p.resizable ? SDL_TRUE : SDL_FALSE);
    });
}

// Adds (sign 1) or takes away (sign -1) the screen position of the window's client area.
BOOL MoveByClientOrigin(HWND hWnd, POINT* point, int sign)
{
    // Returns FALSE for an unknown window or a null point, leaving the point unchanged.
    std::lock_guard<std::mutex> lock(s_Mutex);
    cWindowRecord* w = FindLocked(hWnd);
    if (!w || !point) return FALSE;
    const POINT origin = ClientOrigin(*w);
    point->x += sign * origin.x;
    point->y += sign * origin.y;
    return TRUE;
}

}  // namespace

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    // A class needs both a name and a window procedure.
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
    std::lock_guard<std::mutex> lock(s_Mutex);
    // A name already registered keeps its first procedure, and this call returns 0.
    if (!s_Classes.emplace(windowClass->lpszClassName, windowClass->lpfnWndProc).second) return 0;
    // Atoms count up from the number of classes: the first registration yields 0xC001, the second
    // 0xC002.
    return static_cast<ATOM>(0xC000 + s_Classes.size());
}

HWND CreateWindowExA(DWORD, const char* className, const char* title, DWORD style, int x, int y, int width,
                     int height, HWND parent, void*, HINSTANCE, void*)
{
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        // A null or unregistered class name makes no window.
        auto it = className ? s_Classes.find(className) : s_Classes.end();
        if (it == s_Classes.end()) return nullptr;
        proc = it->second;
    }
    cWindowRecord record;
    record.style = style;
    record.title = title ? title : "";
    // x, y, width and height are the outer rectangle; the client size is what is left after the
    // style's frame.
    record.outer = RECT{x, y, x + width, y + height};
    const cBorders f = FrameOf(style, false);
    record.clientWidth = width - f.left - f.right;
    record.clientHeight = height - f.top - f.bottom;
    // A frame larger than the given size leaves a zero client area rather than a negative one.
    if (record.clientWidth < 0) record.clientWidth = 0;
    if (record.clientHeight < 0) record.clientHeight = 0;

    HWND hWnd = plat::CreateWindowHandle(proc);
    if (!hWnd) return nullptr;
    bool isMain = false;
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        s_Windows[hWnd] = record;
        // className is non-null here, since an unknown or null name returned above.
        if (!s_hMainWindow && !parent && std::strcmp(className, kDialogClassName) != 0) {
            s_hMainWindow = hWnd;
            isMain = true;
        }
    }
    // Without SDL video the main window is a record only.
    if (isMain && SDL_WasInit(SDL_INIT_VIDEO)) {
        const POINT origin = ClientOrigin(record);
        bool made = false;
        OnWindowThread([&] {
            made = plat::CreateMainSdlWindow(hWnd, origin.x, origin.y, record.clientWidth, record.clientHeight,
                                             title ? title : "");
        });
        // On failure the record is dropped and the main slot freed, so a later top-level window
        // can become the main window.
        if (!made) {
            std::lock_guard<std::mutex> lock(s_Mutex);
            s_Windows.erase(hWnd);
            s_hMainWindow = nullptr;
            return nullptr;
        }
    }
    // A window procedure that answers WM_CREATE with -1 has the window destroyed and nullptr
    // returned.
    if (SendMessageA(hWnd, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(hWnd);
        return nullptr;
    }
    // No focus event ever comes without a display: the main window is active from the start.
    if (isMain && plat::IsHeadless()) SendMessageA(hWnd, WM_ACTIVATEAPP, 1, 0);
    return hWnd;
}

// With the windows rather than the message queue: the icon it shows belongs to a window, and the
// programs that only post messages (the data tools) show none.
LRESULT DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // WM_CLOSE destroys the window; every other message answers 0 except WM_SETICON.
    if (msg == WM_CLOSE) DestroyWindow(hWnd);
    if (msg == WM_SETICON) return plat::ShowWindowIcon(hWnd, wParam, reinterpret_cast<HICON>(lParam));
    return 0;
}

LONG GetWindowLongA(HWND hWnd, int index)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    cWindowRecord* w = FindLocked(hWnd);
    // Only GWL_STYLE is kept; any other index or unknown window reads 0.
    if (!w || index != GWL_STYLE) return 0;
    return static_cast<LONG>(w->style);
}

LONG SetWindowLongA(HWND hWnd, int index, LONG value)
{
    LONG previous;
    cSdlPlacement placement;
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        cWindowRecord* w = FindLocked(hWnd);
        if (!w || index != GWL_STYLE) return 0;
        previous = static_cast<LONG>(w->style);
        // The client area keeps its place and size; the frame grows or shrinks around it.
        const POINT origin = ClientOrigin(*w);
        // The origin is taken under the old style before the style changes, so the new frame is
        // placed around the same client area.
        w->style = static_cast<DWORD>(value);
        const cBorders f = FrameOf(w->style, false);
        SetOuterFromClient(*w, origin.x - f.left, origin.y - f.top);
        placement = PlacementOf(*w);
    }
    // The client origin did not move, so no position is sent to SDL.
    MirrorToSdl(hWnd, placement, false);
    return previous;
}

BOOL SetWindowPos(HWND hWnd, HWND, int x, int y, int width, int height, UINT flags)
{
    bool moved = false, sized = false;
    POINT origin{};
    int clientWidth = 0, clientHeight = 0;
    cSdlPlacement placement;
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        cWindowRecord* w = FindLocked(hWnd);
        if (!w) return FALSE;
        const cBorders f = FrameOf(w->style, false);
        int left = w->outer.left, top = w->outer.top;
        // x and y are outer coordinates, and the move counts only when the outer top-left actually
        // changes.
        if (!(flags & SWP_NOMOVE)) {
            moved = left != x || top != y;
            left = x;
            top = y;
        }
        if (!(flags & SWP_NOSIZE)) {
            // The new width and height are outer sizes; the current style's frame is removed and
            // the result is clamped at zero.
            const int newWidth = width - f.left - f.right > 0 ? width - f.left - f.right : 0;
            const int newHeight = height - f.top - f.bottom > 0 ? height - f.top - f.bottom : 0;
            sized = newWidth != w->clientWidth || newHeight != w->clientHeight;
            w->clientWidth = newWidth;
            w->clientHeight = newHeight;
        }
        // The outer rectangle is rebuilt even under SWP_NOSIZE, from the stored client size.
        SetOuterFromClient(*w, left, top);
        placement = PlacementOf(*w);
        origin = ClientOrigin(*w);
        clientWidth = w->clientWidth;
        clientHeight = w->clientHeight;
    }
    MirrorToSdl(hWnd, placement, moved);
    // Messages go out after the lock is released and only for real changes: WM_MOVE carries the
    // client origin in screen coordinates, WM_SIZE the client size.
    if (moved) SendMessageA(hWnd, WM_MOVE, 0, plat::PackPoint(origin.x, origin.y));
    if (sized) SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, plat::PackPoint(clientWidth, clientHeight));
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL)
{
    // The repaint flag is ignored; position and size are both applied.
    return SetWindowPos(hWnd, nullptr, x, y, width, height, SWP_NOZORDER);
}

BOOL GetWindowRect(HWND hWnd, RECT* rect)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    cWindowRecord* w = FindLocked(hWnd);
    if (!w || !rect) return FALSE;
    *rect = w->outer;
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, RECT* rect)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    cWindowRecord* w = FindLocked(hWnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->clientWidth, w->clientHeight};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, POINT* point) { return MoveByClientOrigin(hWnd, point, 1); }

BOOL ScreenToClient(HWND hWnd, POINT* point) { return MoveByClientOrigin(hWnd, point, -1); }

BOOL ShowWindow(HWND hWnd, int command)
{
    bool wasVisible;
    POINT origin;
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        cWindowRecord* w = FindLocked(hWnd);
        if (!w) return FALSE;
        wasVisible = w->visible;
        origin = ClientOrigin(*w);
        // Any command except SW_HIDE marks the window visible, minimising ones included; SW_SHOW
        // changes neither iconic nor zoomed.
        w->visible = command != SW_HIDE;
        if (command == SW_SHOWMAXIMIZED) { w->zoomed = true; w->iconic = false; }
        // Minimising leaves zoomed as it was, so a restore from a minimised maximised state must
        // clear it through SW_RESTORE.
        if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE) w->iconic = true;
        if (command == SW_RESTORE || command == SW_SHOWNORMAL) { w->iconic = false; w->zoomed = false; }
    }
    if (hWnd == plat::MainWindowHandle() && plat::MainSdlWindow()) {
        OnWindowThread([command, wasVisible, origin] {
            SDL_Window* window = plat::MainSdlWindow();
            if (!window) return;
            switch (command) {
            case SW_HIDE: SDL_HideWindow(window); break;
            case SW_SHOWMAXIMIZED: SDL_ShowWindow(window); SDL_MaximizeWindow(window); break;
            case SW_SHOWMINIMIZED:
            case SW_MINIMIZE:
            case SW_SHOWMINNOACTIVE: SDL_MinimizeWindow(window); break;
            case SW_RESTORE: SDL_ShowWindow(window); SDL_RestoreWindow(window); break;
            default:
                SDL_ShowWindow(window);
                // A window manager puts the frame of a window it maps where the window was, so
                // that its client area lands lower and to the right by the frame: the client
                // area goes back where the program placed it, and a window reopens where it
                // was closed.
                if (!wasVisible) plat::KeepClientAreaAt(window, origin.x, origin.y);
                break;
            }
        });
    }
    // The result is the visibility before the call, not whether the command succeeded.
    return wasVisible ? TRUE : FALSE;
}

BOOL IsIconic(HWND hWnd)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    cWindowRecord* w = FindLocked(hWnd);
    return w && w->iconic;
}

BOOL IsZoomed(HWND hWnd)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    cWindowRecord* w = FindLocked(hWnd);
    return w && w->zoomed;
}

BOOL SetWindowTextA(HWND hWnd, const char* text)
{
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        cWindowRecord* w = FindLocked(hWnd);
        if (!w) return FALSE;
        w->title = text ? text : "";
    }
    if (hWnd == plat::MainWindowHandle() && plat::MainSdlWindow()) {
        // The record keeps CP932, while the SDL window gets the title converted to UTF-8.
        const std::string title = plat::Cp932ToUtf8(text ? text : "");
        OnWindowThread([&title] { plat::NameWindow(plat::MainSdlWindow(), title); });
    }
    return TRUE;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point) return FALSE;
    POINT p = plat::LastMousePosition();
    HWND main = plat::MainWindowHandle();
    // Without a main window the point stays in client coordinates.
    if (main) ClientToScreen(main, &p);
    *point = p;
    return TRUE;
}

// The device context is the window handle itself, and the paint rectangle is the whole client
// area; for an unknown window it stays zeroed.
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* paint)
{
    if (!paint) return nullptr;
    *paint = PAINTSTRUCT{};
    GetClientRect(hWnd, &paint->rcPaint);
    paint->hdc = hWnd;
    return paint->hdc;
}

// Painting keeps no state, so there is nothing to release.
BOOL EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }

namespace plat {

RECT OuterRectForClient(const RECT& client, DWORD style, bool menu)
{
    // With a menu, the menu height is added on top, so the same client rectangle grows upward by
    // SM_CYMENU.
    const cBorders f = FrameOf(style, menu);
    return RECT{client.left - f.left, client.top - f.top, client.right + f.right, client.bottom + f.bottom};
}

std::string WindowTitle(HWND hWnd)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    cWindowRecord* w = FindLocked(hWnd);
    return w ? w->title : std::string();
}

HWND MainWindowHandle()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_hMainWindow;
}

bool NoteClientMoved(int clientX, int clientY)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    // Only the main window is tracked from desktop reports.
    cWindowRecord* w = s_hMainWindow ? FindLocked(s_hMainWindow) : nullptr;
    if (!w) return false;
    const POINT origin = ClientOrigin(*w);
    // An origin already recorded reports no change.
    if (origin.x == clientX && origin.y == clientY) return false;
    const cBorders f = FrameOf(w->style, false);
    // The client size is kept and the outer rectangle is shifted so that its client area starts at
    // the reported point.
    SetOuterFromClient(*w, clientX - f.left, clientY - f.top);
    return true;
}

bool NoteClientResized(int clientWidth, int clientHeight)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    cWindowRecord* w = s_hMainWindow ? FindLocked(s_hMainWindow) : nullptr;
    if (!w || (w->clientWidth == clientWidth && w->clientHeight == clientHeight)) return false;
    w->clientWidth = clientWidth;
    w->clientHeight = clientHeight;
    // The outer top-left stays put, so the client origin does not move and only the outer right
    // and bottom follow the new size.
    SetOuterFromClient(*w, w->outer.left, w->outer.top);
    return true;
}

void NoteShowState(bool iconic, bool zoomed)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    // Unlike the other Note calls, this one stores the state without reporting whether it changed.
    cWindowRecord* w = s_hMainWindow ? FindLocked(s_hMainWindow) : nullptr;
    if (!w) return;
    w->iconic = iconic;
    w->zoomed = zoomed;
}

void ForgetWindows()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    // Classes are cleared too, so the same names can be registered again afterwards.
    s_Windows.clear();
    s_Classes.clear();
    s_hMainWindow = nullptr;
}

}  // namespace plat
