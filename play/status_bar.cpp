// What the stage draws over its picture: the status bar at the top, the remaining time under it
// and the line of text at the bottom.
#include <algorithm>
#include <cstdint>
#include <string>

#include "data/role_accessors.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/effect_blit.h"
#include "graphics/font.h"
#include "graphics/standard_surfaces.h"
#include "objects/gauge_warning.h"
#include "objects/hero.h"
#include "objects/time_limit.h"
#include "platform/video/ddraw.h"
#include "play/play_scene.h"
#include "shell/game_requests.h"
#include "shell/shared_flags.h"
#include "shell/timing.h"

namespace {

constexpr int kStatusItems = 5;
constexpr int kGaugeWidth = 50;
constexpr int kDirectPlayText = 26;    // "スペースキーで終了"
constexpr int kEditorPlayText = 25;    // "スペースキーでタイトルへ戻る"

// Positions in the status item list. They are also each item's icon column in the accessory
// picture and the cases of the drawing switch.
enum { ITEM_TOTAL, ITEM_SCORE, ITEM_HP, ITEM_SP, ITEM_LIVES };

int CharsOf(const std::string& text) { return CountMbChars(text.c_str()); }

// An icon is 16 pixels wide and a label 16 per character; then comes the 50-pixel gauge for HP and
// SP, or 16 pixels per digit otherwise. Example: an icon item of 7 digits is 16 + 112 = 128.
int ItemWidth(int item, const cStatusItemData& status)
{
    const int head = status.m_bIcon ? 16 : 16 * CharsOf(status.m_strLabel);
    const bool gauge = item == ITEM_HP || item == ITEM_SP;
    return head + (gauge ? kGaugeWidth : 16 * status.m_nDigits);
}

// The filled part of a gauge: the maximum may be anything a game sets, so the product is taken
// in 64 bits and the width kept inside the frame.
int GaugeFill(int value, int max)
{
    // A zero maximum, as without a hero, gives an empty gauge. Example: value 30 of max 120 is 30
    // * 50 / 120 = 12 pixels; a value past the maximum fills 50 and a negative one 0.
    if (max == 0) return 0;
    const std::int64_t width = std::int64_t{value} * kGaugeWidth / max;
    return static_cast<int>(std::clamp<std::int64_t>(width, 0, kGaugeWidth));
}

void DrawIcon(DDSURFACEDATA* target, const cStageSurfaces& surfaces, int x, int item)
{
    // The icon of item n is the 16 x 16 cell at column 16 * n, row 32 of the accessory picture.
    DDBltFast(target, x, 3, 16, 16, surfaces.Standard(kAccessoryPicture), 16 * item, 32, DDBLTFAST_SRCCOLORKEY);
}

// An icon and the value beside it, or the label and the value as one text.
void DrawCount(DDSURFACEDATA* target, const cStageSurfaces& surfaces, int x, int item, const cStatusItemData& status,
               const char* value)
{
    if (status.m_bIcon) {
        DrawIcon(target, surfaces, x, item);
        g_Font[1].Printf(target, x + 16, 3, "%s", value);
    } else {
        g_Font[1].Printf(target, x, 3, "%s%s", status.m_strLabel.c_str(), value);
    }
}

void DrawGauge(DDSURFACEDATA* target, const cStageSurfaces& surfaces, int x, int item, const cStatusItemData& status,
               int value, int max)
{
    // Where the gauge starts after its head, matching ItemWidth: 16 after an icon, 16 per
    // character after a label.
    int e = 16;
    if (status.m_bIcon) {
        DrawIcon(target, surfaces, x, item);
    } else {
        g_Font[1].Printf(target, x, 3, "%s", status.m_strLabel.c_str());
        e = 16 * CharsOf(status.m_strLabel);
    }
    DDSURFACEDATA* sheet = surfaces.Standard(kAccessoryPicture);
    // HP and SP use different source columns. The frame from row 128 goes down first, then the
    // fill over it from row 144, or from row 160 when IsGaugeLow reports the value low.
    const int sx = item == ITEM_HP ? 0 : 64;
    DDBltFast(target, x + e, 3, kGaugeWidth, 16, sheet, sx, 128, DDBLTFAST_SRCCOLORKEY);
    const int row = IsGaugeLow(g_SystemData.m_StatusItems, item, value, max) ? 160 : 144;
    DDBltFast(target, x + e, 3, GaugeFill(value, max), 16, sheet, sx, row, DDBLTFAST_SRCCOLORKEY);
    if (status.m_bGaugeNumber) g_Font[0].Printf(target, x + e, 6, "%d", value);
}

}  // namespace

void cStageDraw::DrawStatusBar(DDSURFACEDATA* lpTarget)
{
    cPlayScene& scene = m_Scene;
    if (!scene.m_bStatusBar) return;
    cSafeVector<cStatusItemData>& items = g_SystemData.m_StatusItems;
    // Only the first five entries are laid out, however long the list is.
    const int count = std::min(kStatusItems, static_cast<int>(items.size()));
    int shown = 0;
    int widths = 0;
    for (int i = 0; i < count; ++i) {
        if (!items.At(i).m_bShow) continue;
        ++shown;
        widths += ItemWidth(i, items.At(i));
    }
    // With no item shown, the bar is not drawn at all, background included.
    if (shown == 0) return;
    // The free width is split into shown + 1 equal gaps. Example: two items of total width 200
    // give (638 - 200) / 3 = 146, so the first item starts at 146.
    const int spacing = (638 - widths) / (shown + 1);

    DDBltFast(lpTarget, 0, 0, 640, 20, scene.Surfaces().Standard(kStatusPicture), 0, 0, 0);
    // Without a hero the gauges show 0 of 0, which GaugeFill draws empty.
    const cHero* hero = Player.empty() ? nullptr : &Player.At(0);
    int x = spacing;
    for (int i = 0; i < count; ++i) {
        const cStatusItemData& status = items.At(i);
        if (!status.m_bShow) continue;
        switch (i) {
        case ITEM_TOTAL:
        case ITEM_SCORE:
            DrawCount(lpTarget, scene.Surfaces(), x, i, status, std::to_string(i == ITEM_TOTAL ? g_SaveData.m_nResult1 : g_SaveData.m_nScore).c_str());
            break;
        case ITEM_HP:
            DrawGauge(lpTarget, scene.Surfaces(), x, i, status, hero ? hero->Hp() : 0, hero ? CharaMaxHp(hero->m_Def) : 0);
            break;
        case ITEM_SP:
            DrawGauge(lpTarget, scene.Surfaces(), x, i, status, hero ? hero->Sp() : 0, hero ? CharaMaxSp(hero->m_Def) : 0);
            break;
        default: {
            const int lives = g_SaveData.m_nLives;
            DrawCount(lpTarget, scene.Surfaces(), x, i, status, lives == kUnlimitedLives ? "-" : std::to_string(lives).c_str());
            break;
        }
        }
        // Advances by the same widths the first loop summed, so the items land on the computed
        // gaps.
        x += ItemWidth(i, status) + spacing;
    }
}

void cStageDraw::DrawTimeLeft(DDSURFACEDATA* lpTarget, int timer)
{
    cPlayScene& scene = m_Scene;
    if (scene.TimeLimit().m_bNoTimeLimit) return;
    DDDrawNumber(lpTarget, 272, 24, 32, 32, scene.Surfaces().Standard(kWordPicture), 0, 160, DDBLTFAST_SRCCOLORKEY, scene.TimeLimit().m_nTimeLeft, 3,
                 TRUE);
    // The warning sounds once a second: in the frame in which the shared counter has just
    // counted a second off.
    if (timer && scene.TimeLimit().m_nTimeLeft >= 1 && scene.TimeLimit().m_nTimeLeft <= g_StageData.m_nTimeWarning && CountEvery(2, 0))
        PlaySe(kSoundTimeWarning);
}

void cStageDraw::DrawBottomLine()
{
    int text = -1;
    // Test play takes precedence over an editor launch; when neither is set, nothing is drawn.
    if (g_bTestPlay.load()) {
        text = kDirectPlayText;
    } else if (g_bEditorLaunch.load()) {
        text = kEditorPlayText;
    }
    cSafeVector<std::string>& texts = g_SystemData.m_Texts;
    // A text index past the end of the system texts also draws nothing.
    if (text < 0 || text >= static_cast<int>(texts.size())) return;
    const std::string& line = texts.At(text);
    // Centred on x 320 at 16 pixels a character: 10 characters start at 240. It draws on the back
    // buffer, not on a passed target.
    g_Font[1].DrawText(&g_BackBuffer, 320 - 8 * CharsOf(line), 456, line.c_str(), FALSE);
}
