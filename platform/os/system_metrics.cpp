// The system metrics and the desktop's work area (declared with the windows), apart from the
// windows and from SDL: the data records bound what they read by them, and the programs that
// only convert data files open no display. The display's answers come through the queries that
// sdl_window.cpp sets.
#include "platform/ui/window.h"

#include <atomic>

namespace {

std::atomic<plat::DesktopSizeQuery> s_DesktopSize{nullptr};
std::atomic<plat::WorkAreaQuery> s_WorkArea{nullptr};

}  // namespace

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        int width = 0;
        int height = 0;
        const plat::DesktopSizeQuery query = s_DesktopSize.load();
        if (query && query(width, height)) return index == SM_CXSCREEN ? width : height;
        return index == SM_CXSCREEN ? 1024 : 768;
    }
    case SM_CXVSCROLL: return 16;
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXDLGFRAME: return 3;
    case SM_CYDLGFRAME: return 3;
    case SM_CYMENU: return 19;
    case SM_CXFRAME: return 4;
    case SM_CYFRAME: return 4;
    default: return 0;
    }
}

BOOL SystemParametersInfoA(UINT action, UINT, void* out, UINT)
{
    if (action != SPI_GETWORKAREA || !out) return FALSE;
    RECT* rect = static_cast<RECT*>(out);
    const plat::WorkAreaQuery query = s_WorkArea.load();
    if (!query || !query(*rect)) *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return TRUE;
}

namespace plat {

void SetDesktopQueries(DesktopSizeQuery size, WorkAreaQuery workArea)
{
    s_DesktopSize.store(size);
    s_WorkArea.store(workArea);
}

}  // namespace plat
