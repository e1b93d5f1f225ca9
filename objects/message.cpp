#include "objects/message.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "data/save_data.h"
#include "data/stage_geometry.h"
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "graphics/effect_blit.h"
#include "graphics/fill.h"
#include "graphics/font.h"
#include "graphics/standard_surfaces.h"
#include "graphics/surface.h"
#include "objects/chara.h"
#include "objects/chara_lookup.h"
#include "objects/image_source.h"
#include "objects/stage_world.h"
#include "objects/status_values.h"
#include "platform/os/messages.h"
#include "shell/game_arithmetic.h"
#include "shell/log.h"
#include "shell/shared_flags.h"

namespace {

constexpr int kIconSize = 16;
constexpr int kIconFrames = 30;
constexpr int kGrowFrames = 10;

// The number text of an escape: the digits of |value| (at least `width` of them), leading
// zeros shown as spaces unless `zeros`, then the sign. The magnitude is taken in 64 bits so
// that INT_MIN shows its digits.
std::string MessageNumberText(int value, int width, bool plus, bool zeros)
{
    const long long magnitude = (value < 0) ? -static_cast<long long>(value) : value;
    char digits[16];
    int count = std::snprintf(digits, sizeof digits, "%lld", magnitude);
    if (width >= count) count = width;
    std::string text(static_cast<std::size_t>(count), '0');
    long long rest = magnitude;
    for (int i = count - 1; i >= 0 && rest != 0; --i, rest /= 10) text[static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
    if (!zeros)
        for (std::size_t i = 0; i + 1 < text.size() && text[i] == '0'; ++i) text[i] = ' ';
    if (value < 0) return "-" + text;
    if (plus) return "+" + text;
    return text;
}

bool IsMessageDigit(char c) { return c >= '0' && c <= '9'; }

// Screen pixels of a stage coordinate: the scroll position truncated to whole pixels.
int ScrollPixels(const cScrollAxis& axis) { return TruncToInt(axis.m_dPos); }

}  // namespace

cMessage::cMessage(const MESSAGESETUP& setup) { Init(setup, 0); }

cStageWorld& cMessage::World() const
{
    // A fault of the program, not of a game: stopped here rather than written through.
    if (!m_lpWorld) [[unlikely]] {
        ReportLog("a message that no stage placed asked for its stage");
        std::abort();
    }
    return *m_lpWorld;
}

void cMessage::Init(const MESSAGESETUP& setup, int reuseSurface)
{
    m_nKind = setup.nKind;
    m_lpWorld = setup.lpWorld;
    if (setup.lpText) m_strText = m_strTemplate = setup.lpText;
    m_nIconKind = setup.nIconKind;
    m_nIconIndex = setup.nIconIndex;
    m_nIconFrame = setup.nIconFrame;
    m_nPosMode = setup.nPosMode;
    m_nCellX = setup.nCellX;
    m_nCellY = setup.nCellY;
    m_nOffsetX = setup.nOffsetX;
    m_nOffsetY = setup.nOffsetY;
    m_bClamp = setup.bClamp;
    m_bFixed = setup.bFixed;
    m_nDisplayMode = setup.nDisplayMode;
    m_nFramesLeft = setup.nFrames;
    m_bTimerWhilePaused = setup.bTimerWhilePaused;
    m_nCharaSerial = setup.nCharaSerial;
    m_bExpand = setup.bExpand;
    m_bRefresh = setup.bRefresh;
    m_nRefreshInterval = setup.nRefreshInterval;
    m_bWindow = setup.bWindow;
    m_bHasId = setup.bHasId;
    m_nId = setup.nId;
    m_bLatched = 0;
    m_nGrow = 0;

    if (m_bExpand) ExpandMessageVariables(m_strText, World());
    if (m_nKind == kMessageText) {
        MeasureMessageText(World().Surfaces().MessageFont(), &m_nWidth, &m_nHeight, m_strText.c_str());
    } else if (m_nKind == kMessageItem || m_nKind == kMessageExtraLife) {
        m_nWidth = m_nHeight = kIconSize;
    }
    m_bGrowIn = (m_nDisplayMode == 0 && setup.bNoGrowIn == 0) ? 1 : 0;

    if (m_nKind == kMessageText) {
        if (!reuseSurface) CreateSurface();
        RenderText(m_lpSurface);
    } else {
        m_lpSurface = nullptr;
        m_lpSurfaceInfo = nullptr;
    }
}

void cMessage::CreateSurface()
{
    // Little video memory left: the text goes to system memory.
    const int memType = DDDevice().VideoMemoryLow() ? 1 : 0;
    m_lpSurface = nullptr;
    m_lpSurfaceInfo = nullptr;
    cSafeList<DDSURFACEDATA>& texts = World().Surfaces().MessageTexts();
    cSafeList<SURFACEINFO>& textInfo = World().Surfaces().MessageTextInfo();
    if (!DDAddSurfaceList(&texts, &textInfo, m_nWidth, m_nHeight, TRUE, memType, 0, nullptr)) {
        // The record the list took for it holds nothing: it goes too.
        if (!texts.empty()) DDRemoveSurface(&texts, &textInfo, &texts.back());
        PostMessageA(g_hWnd.load(), WM_CLOSE, 0, 0);
        return;
    }
    m_lpSurface = &texts.back();
    m_lpSurfaceInfo = &textInfo.back();
}

void cMessage::RenderText(DDSURFACEDATA* surface)
{
    if (!surface) return;
    cFont& font = World().Surfaces().MessageFont();
    // Cleared to the transparent colour first: what the window picture does not draw (its own
    // transparent colour under Direct3D, the part beyond a narrower picture) stays see-through.
    DDFillRectPal(surface, 0, 0, surface->nWidth, surface->nHeight, 0);
    if (m_bWindow) font.DrawTextWindow(surface, 1, 1, 0, 0, m_strText.c_str(), 0);
    else font.DrawText(surface, 1, 1, m_strText.c_str(), FALSE);
}

void cMessage::DrawGrowingWindow(DDSURFACEDATA* target, int x, int y, int w, int h)
{
    // The window picture goes through the message's own keyed surface, so that its transparent
    // colour is see-through on every back end, as in the shown message; the text comes back
    // once the window is whole.
    const cFont& font = World().Surfaces().MessageFont();
    if (!font.m_lpWindowSD) return;
    DDFillRectPal(m_lpSurface, 0, 0, m_lpSurface->nWidth, m_lpSurface->nHeight, 0);
    DDBltFast(m_lpSurface, 0, 0, w, h, font.m_lpWindowSD, 0, 0, 0);
    DDBltWithFrame(target, x, y, w, h, m_lpSurface, font.m_nFrameWidth, static_cast<DWORD>(font.m_nFrameColor),
                   DDBLTFAST_SRCCOLORKEY);
}

void cMessage::RemoveSurface()
{
    if (m_lpSurface) DDRemoveSurface(&World().Surfaces().MessageTexts(), &World().Surfaces().MessageTextInfo(), m_lpSurface);
    m_lpSurface = nullptr;
    m_lpSurfaceInfo = nullptr;
}

void cMessage::Refresh()
{
    if (!m_bRefresh || m_nRefreshInterval == 0 || !m_bExpand) return;
    if (WrapMod(World().Frame(), m_nRefreshInterval) != 0) return;
    std::string text = m_strTemplate;
    ExpandMessageVariables(text, World());
    if (text == m_strText) return;
    m_strText = text;
    int width = 0, height = 0;
    MeasureMessageText(World().Surfaces().MessageFont(), &width, &height, m_strText.c_str());
    if (width != m_nWidth || height != m_nHeight) {
        m_nWidth = width;
        m_nHeight = height;
        RemoveSurface();
        CreateSurface();
    }
    RenderText(m_lpSurface);
}

bool cMessage::Locate(int& x, int& y)
{
    cStageWorld& scene = World();
    const int sx = ScrollPixels(scene.ScrollX());
    const int sy = ScrollPixels(scene.ScrollY());
    x = y = 0;
    switch (m_nPosMode) {
    case 0:
        x = WrapAdd(WrapSub(m_nOffsetX, m_nWidth >> 1), 320);
        y = WrapAdd(WrapSub(m_nOffsetY, m_nHeight >> 1), 240);
        // A box wider than the screen, centred, would be cut at both ends: its start, where
        // the text begins, stays on the screen.
        if (m_nWidth > kScreenWidth && x < 0) x = 0;
        break;
    case 1: case 2: case 3: case 4: case 5: case 6: {
        const cChara* chara = FindCharaBySerial(scene, m_nCharaSerial);
        if (!chara) return false;
        const int left = TruncToInt(chara->m_dX - sx);
        const int top = TruncToInt(chara->m_dY - sy);
        x = WrapAdd(WrapSub(WrapSub(WrapAdd(left, chara->m_nDrawWidth >> 1), m_nWidth >> 1), chara->m_nDrawOffsetX),
                    m_nOffsetX);
        const int drawnTop = WrapSub(top, chara->m_nDrawOffsetY);
        if (m_nPosMode == 1 || m_nPosMode == 4)
            y = WrapAdd(WrapSub(drawnTop, m_nHeight), m_nOffsetY);
        else if (m_nPosMode == 2 || m_nPosMode == 5)
            y = WrapAdd(WrapAdd(WrapAdd(drawnTop, chara->m_nDrawHeight), m_nOffsetY), 1);
        else
            y = WrapAdd(WrapSub(WrapAdd(drawnTop, chara->m_nDrawHeight >> 1), m_nHeight >> 1), m_nOffsetY);
        break;
    }
    case 7:
        x = WrapAdd(WrapMul(m_nCellX, 32), m_nOffsetX);
        y = WrapAdd(WrapMul(m_nCellY, 32), m_nOffsetY);
        break;
    case 8: {
        const int originX = scene.ScrollX().m_nMargin;
        const int originY = scene.ScrollY().m_nMargin;
        const double scrollX = scene.ScrollX().m_dPos;
        const double scrollY = scene.ScrollY().m_dPos;
        x = TruncToInt(WrapAdd(WrapMul(WrapAdd(m_nCellX, originX), 32), m_nOffsetX) - scrollX);
        y = TruncToInt(WrapAdd(WrapMul(WrapAdd(m_nCellY, originY), 32), m_nOffsetY) - scrollY);
        break;
    }
    default: break;  // an unknown mode shows at the top-left corner
    }

    const bool followsOrBlocks = (m_nPosMode >= 1 && m_nPosMode <= 6) || m_nPosMode == 8;
    const bool onScreen = m_nPosMode == 0 || m_nPosMode == 7;
    if (followsOrBlocks && m_bFixed) {
        // Stays on the screen where it appeared.
        if (!m_bLatched) {
            m_bLatched = 1;
            m_nLatchedX = x;
            m_nLatchedY = y;
        }
        x = m_nLatchedX;
        y = m_nLatchedY;
    } else if (onScreen && !m_bFixed) {
        // Moves with the stage from where it appeared.
        if (!m_bLatched) {
            m_bLatched = 1;
            m_nLatchedX = WrapAdd(x, sx);
            m_nLatchedY = WrapAdd(y, sy);
        }
        x = WrapSub(m_nLatchedX, sx);
        y = WrapSub(m_nLatchedY, sy);
    }

    if (m_bClamp) {
        if (x < 0) x = 0;
        else if (WrapAdd(x, m_nWidth) >= 639) x = WrapSub(640, m_nWidth);
        if (y < 20) y = 20;
        else if (WrapAdd(y, m_nHeight) >= 479) y = WrapSub(480, m_nHeight);
    }
    return true;
}

void cMessage::DrawTextBox(DDSURFACEDATA* target, int x, int y)
{
    // A message whose surface could not be made shows nothing.
    if (!m_lpSurface) return;
    if (m_lpSurface->bLost) {
        RenderText(m_lpSurface);
        m_lpSurface->bLost = FALSE;
    }
    if (m_strText.empty()) return;
    if (m_bGrowIn && m_nGrow < kGrowFrames) {
        // The window opens from its centre over ten frames; the growing window drew over the
        // text, which is drawn back once, when the window is whole.
        m_nGrow += 1;
        if (m_nGrow < kGrowFrames) {
            const double s = m_nGrow * 0.1;
            const int halfW = m_nWidth >> 1, halfH = m_nHeight >> 1;
            DrawGrowingWindow(target, TruncToInt(WrapAdd(x, halfW) - s * halfW), TruncToInt(WrapAdd(y, halfH) - s * halfH),
                              TruncToInt(s * m_nWidth), TruncToInt(s * m_nHeight));
            return;
        }
        RenderText(m_lpSurface);
    }
    DDBltFast(target, x, y, m_lpSurface->nWidth, m_lpSurface->nHeight, m_lpSurface, 0, 0, 1);
}

int cMessage::Update(DDSURFACEDATA* target, int paused)
{
    bool ended = false;
    if (m_nDisplayMode == 2 && (!paused || m_bTimerWhilePaused)) {
        m_nFramesLeft = WrapSub(m_nFramesLeft, 1);
        ended = m_nFramesLeft < 0;
    }
    int x = 0, y = 0;
    if (!ended) {
        if (m_nKind == kMessageText) Refresh();
        // Whatever follows a chara that has gone ends with it.
        ended = !Locate(x, y);
    }
    if (ended) {
        if (m_nKind == kMessageText) RemoveSurface();
        return 1;
    }

    const int rise = WrapSub(kIconFrames, m_nFramesLeft) >> 2;
    switch (m_nKind) {
    case kMessageText: DrawTextBox(target, x, y); break;
    case kMessageItem:
        cImageSource::SetSimple(target, World().Surfaces(), x, WrapSub(y, rise), m_nIconKind, m_nIconIndex, m_nIconFrame);
        break;
    case kMessageExtraLife:
        DDBltFast(target, x, WrapSub(y, rise), kIconSize, kIconSize, World().Surfaces().Standard(kAccessoryPicture), 0, 48,
                  1);
        break;
    default: break;
    }
    return 0;
}

void AddMessageToList(std::list<cMessage>& list, const cMessage& message) { list.push_back(message); }

void ExpandMessageVariables(std::string& text, cStageWorld& world)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsDbcsPair(text.c_str() + i)) {
            i += 2;
            continue;
        }
        if (text[i] != '#') {
            ++i;
            continue;
        }
        int number = 0, width = -1;
        bool digits = false, common = false, stage = false, options = false, plus = false, zeros = false;
        std::size_t end = i + 1;
        for (; end < text.size(); ++end) {
            const char c = text[end];
            if (!options) {
                if (IsMessageDigit(c)) {
                    number = WrapAdd(WrapMul(number, 10), c - '0');
                    digits = true;
                } else if (c == 'C' || c == 'c') common = true;
                else if (c == 'S' || c == 's') stage = true;
                else if (c == '_') options = true;
                else break;
            } else {
                if (IsMessageDigit(c)) width = c - '0';
                else if (c == 'P' || c == 'p') plus = true;
                else if (c == 'Z' || c == 'z') zeros = true;
                else break;
            }
        }
        if (end < text.size() && text[end] == '.') ++end;

        const int* field = nullptr;
        if (digits && number > 0 && number < 256) {
            // The same variables, by the same checked access, as the expressions' C<n> and S<n>.
            if (common) field = VariableField(world, 0, number);
            else if (stage) field = VariableField(world, 1, number);
        }
        if (!field) {
            i = end;
            continue;
        }
        const std::string number_text = MessageNumberText(*field, width, plus, zeros);
        text.replace(i, end - i, number_text);
        i += number_text.size();
    }
}

void MeasureMessageText(cFont& font, int* width, int* height, const char* text)
{
    const SIZE size = DDDevice().MessageTextSize(font, text);
    if (width) *width = WrapAdd(static_cast<int>(size.cx), 2);
    if (height) *height = WrapAdd(static_cast<int>(size.cy), 2);
}
