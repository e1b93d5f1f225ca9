/*
 * Runs the story menu as a state machine whose handler table, set in the constructor, follows the
 * STORY_ enum order. On decide, the main menu jumps to STORY_SAVE plus the chosen item's index, so
 * the story items' order must match the save, auto-save, map and title states. Each of those
 * states steps through m_nSubState, using 0 to set up its cursor, and on leaving pops the cursor
 * level that the main menu pushed. Saving goes through SaveIntoSlot, which writes the slot number
 * and auto-save switch into the record first and restores them if the write fails.
 */
#include "scenes/story_menu_scene.h"

#include <algorithm>
#include <string>

#include "data/save_data.h"
#include "data/system_data.h"
#include "graphics/device.h"
#include "graphics/effect_blit.h"
#include "graphics/fill.h"
#include "graphics/font.h"
#include "graphics/standard_surfaces.h"
#include "platform/os/file_errors.h"
#include "scenes/menu_drawing.h"
#include "scenes/menu_items.h"
#include "session/game_manager.h"
#include "session/menu_cursor.h"
#include "session/palette_colors.h"
#include "shell/error_box.h"
#include "shell/game_requests.h"
#include "shell/input.h"
#include "sound/direct_sound.h"

namespace {

constexpr WORD kStoryOneShotButtons = BUTTON_DECIDE | BUTTON_CANCEL;

constexpr int kStoryPictures[] = {kWindowPicture, kSymbolPicture, kAccessoryPicture};
constexpr int kStoryPictureCount = static_cast<int>(std::size(kStoryPictures));

constexpr int kItemsX = 264;
constexpr int kItemsY = 192;
// Ninety-nine slots can be chosen, shown ten rows at a time through m_nSlotRows.
constexpr int kSlots = 99;

// Texts of the System record's system text list.
constexpr int kTotalScoreText = 4;
constexpr int kSaveQuestion = 12;
constexpr int kAutoSaveQuestion = 14;
constexpr int kNoSlotNotice = 16;
constexpr int kTitleQuestion = 17;

// These are indices into m_States; STORY_SAVE to STORY_TOTITLE are reached by adding a story
// item's index to STORY_SAVE.
enum { STORY_FADEIN, STORY_MENU, STORY_SAVE, STORY_AUTOSAVE, STORY_TOMAP, STORY_TOTITLE, STORY_FADEOUT };

// Each frame starts from a back buffer filled with palette index 16, so nothing of the previous
// frame remains.
void ClearScreen() { DDFillSurfacePal(&g_BackBuffer, 16); }

void DrawSlotList(int top, int rows)
{
    DrawSaveSlotList(&g_BackBuffer, kSlotListX, kSlotListY, g_SaveSlots, top, rows);
}

// Saves the progress into a slot: true on success. A file that cannot be written says so, and
// the record keeps the slot and the auto-save switch it had.
bool SaveIntoSlot(int slot, int autoSave)
{
    cSaveData& save = g_SaveData;
    const int previousSlot = save.m_nSaveSlot;
    const int previousAutoSave = save.m_bAutoSave;
    // The slot and switch are set before SaveSlot so that the written file holds them; a failed
    // write puts the old values back, so the record still names the slot it was last saved to.
    save.m_nSaveSlot = slot;
    save.m_bAutoSave = autoSave;
    if (save.SaveSlot(slot)) return true;
    save.m_nSaveSlot = previousSlot;
    save.m_bAutoSave = previousAutoSave;
    ErrorBoxF("%s に保存できませんでした！", plat::MachinePathForPlayer(SaveSlotPath(slot)).c_str());
    return false;
}

}  // namespace

cStoryMenuScene::cStoryMenuScene(cSafeVector<cInput>& inputs) : cScene(inputs)
{
    m_States = {&cScene::CallFadeIn,
                static_cast<STATEHANDLER>(&cStoryMenuScene::StateMenu),
                static_cast<STATEHANDLER>(&cStoryMenuScene::StateSave),
                static_cast<STATEHANDLER>(&cStoryMenuScene::StateAutoSave),
                static_cast<STATEHANDLER>(&cStoryMenuScene::StateBackToMap),
                static_cast<STATEHANDLER>(&cStoryMenuScene::StateBackToTitle),
                &cScene::CallFadeOut};
    m_nSubState = 0;
}

cStoryMenuScene::~cStoryMenuScene() { ReleaseFrontEndPictures(kStoryPictures, kStoryPictureCount, false); }

void cStoryMenuScene::Run() { RunFrontEndFrame(kStoryOneShotButtons); }

void cStoryMenuScene::Init()
{
    // The world map's music: coming from the map does not start it again.
    BeginFrontEndInit(1, kStoryPictures, kStoryPictureCount);
    // m_nItems receives the indices of the enabled story items in order and m_nItemCount their
    // number; StateMenu adds the chosen index to STORY_SAVE.
    m_nItemCount = CollectEnabledItems(g_SystemData.m_StoryMenu, kMaxItems, m_nItems, 0);
    g_MenuCursor.Reset();
}

void cStoryMenuScene::DrawItems()
{
    int longest = 0;
    for (int k = 0; k < m_nItemCount; ++k)
        longest = std::max(longest, CountMbChars(g_SystemData.m_StoryMenu.At(m_nItems[k]).m_strLabel.c_str()));
    // The window is one character wider than the longest label and 16 pixels high per item: a
    // longest label of 6 characters over 4 items gives 112 by 64.
    DDBltWithFrame(&g_BackBuffer, kItemsX, kItemsY, (longest + 1) * 16, m_nItemCount * 16,
                   &g_StdSurface[kWindowPicture], 1, 240);
    for (int k = 0; k < m_nItemCount; ++k)
        g_Font[1].Printf(&g_BackBuffer, kItemsX + 16, kItemsY + 16 * k, "%s",
                         g_SystemData.m_StoryMenu.At(m_nItems[k]).m_strLabel.c_str());
}

void cStoryMenuScene::DrawTotalScore()
{
    const int total = g_SaveData.m_nBestTotal;
    // Nothing is shown when the switch is off or no total has been scored yet.
    if (!g_SystemData.m_bMenuShowTotal || total <= 0) return;
    const std::string& text = g_SystemData.m_Texts.At(kTotalScoreText);
    // The width counts 16-pixel characters and is centred on 320: a 5-character text with a total
    // of 12345 is 160 wide, drawn from x 240.
    const int w = (CountMbChars(text.c_str()) + DecimalDigits(total)) * 16;
    g_Font[1].PrintfWindow(&g_BackBuffer, 320 - w / 2, 260, w, 16, "%s%d", text.c_str(), total);
}

void cStoryMenuScene::DrawScreen()
{
    ClearScreen();
    DrawItems();
    DrawTotalScore();
    AnimatePaletteColors();
}

void cStoryMenuScene::FadeIn()
{
    DrawScreen();
    // During the fade the cursor stands fixed at the items' position rather than following the
    // menu cursor.
    DrawSmallCursor(CURSORPOS{0, 0, kItemsX, kItemsY});
    if (FrontEndFadeInStep()) m_nState = STORY_MENU;
}

void cStoryMenuScene::FadeOut()
{
    // m_nState becomes -1, outside every STORY_ value, once the fade-out step returns true.
    if (FrontEndFadeOutStep(SCENE_STORYMENU, false)) m_nState = -1;
}

void cStoryMenuScene::StateMenu()
{
    const cInput& input = PlayerOneInput();
    g_MenuCursor.MoveGrid(input.m_wDirection, kItemsX, kItemsY, 0, 16, 1, m_nItemCount);
    DS_PlayOnDirectionKey(input.m_wDirection, 2, kSoundCursor);
    if (input.m_wButton & BUTTON_DECIDE) {
        PlaySe(kSoundDecide);
        // The row is clamped into the item range before it indexes m_nItems; the level pushed here
        // is the one the chosen state resets and later pops.
        m_nState = m_nItems[std::clamp(g_MenuCursor.m_pCurrent->nRow, 0, m_nItemCount - 1)] + STORY_SAVE;
        g_MenuCursor.Push(0);
        return;
    }
    if (input.m_wButton & BUTTON_CANCEL) {
        PlaySe(kSoundCancel);
        // Cancel takes the map state, which leaves for the world map without a question.
        m_nState = STORY_TOMAP;
        return;
    }
    DrawScreen();
    DrawSmallCursor(*g_MenuCursor.m_pCurrent);
}

void cStoryMenuScene::StateSave()
{
    const cInput& input = PlayerOneInput();
    if (m_nSubState == 0) {
        // A slot of -1 (never saved) is clamped to row 0 by the list move.
        *g_MenuCursor.m_pCurrent = CURSORPOS{};
        // The list starts with the last saved slot both under the cursor and at the top.
        g_MenuCursor.m_pCurrent->nRow = g_SaveData.m_nSaveSlot;
        LoadSaveSlotList(g_SaveSlots);
        m_nSlotRows = std::min(kSlots, 10);
        m_nSlotTop = g_SaveData.m_nSaveSlot;
        m_nSubState = 1;
    }
    if (m_nSubState == 1) {
        // Moves over all 99 slots, scrolling the 10 shown rows by changing m_nSlotTop.
        g_MenuCursor.MoveList(input.m_wDirection, 1, m_nSlotTop, kSlotListY, 16, kSlotListX, m_nSlotRows, kSlots, 1);
        DS_PlayOnDirectionKey(input.m_wDirection, 3, kSoundCursor);
        if (input.m_wButton & BUTTON_DECIDE) {
            PlaySe(kSoundDecide);
            // A second cursor level holds the question's answer, while the parent level keeps the
            // slot row that will be saved into.
            g_MenuCursor.Push(0);
            m_nSubState = 2;
            // The question starts on its second answer.
            g_MenuCursor.m_pCurrent->nRow = 1;
            return;
        }
        if (input.m_wButton & BUTTON_CANCEL) {
            PlaySe(kSoundCancel);
            // Pops the level StateMenu pushed, so the next entry sets the list up again from
            // sub-state 0.
            g_MenuCursor.Pop(1);
            m_nState = STORY_MENU;
            m_nSubState = 0;
            return;
        }
        ClearScreen();
        DrawSlotList(m_nSlotTop, m_nSlotRows);
        DrawSmallCursor(*g_MenuCursor.m_pCurrent);
        return;
    }
    if (m_nSubState != 2) return;
    // MoveQuestion moves the answer cursor and returns the x at which the question is drawn.
    const int x = MoveQuestion(input.m_wDirection, 320, 400, kSaveQuestion);
    if (input.m_wButton & BUTTON_DECIDE) {
        // Answer 0 saves into the slot row kept in the parent level and keeps the current
        // auto-save switch; after a failed save the error box has been shown and the list comes
        // back all the same.
        if (g_MenuCursor.m_pCurrent->nRow == 0) {
            PlaySe(kSoundSaved);
            SaveIntoSlot(g_MenuCursor.m_pParent->nRow, g_SaveData.m_bAutoSave);
        } else {
            PlaySe(kSoundDecide);
        }
        // Either answer returns to the slot list rather than the main menu.
        g_MenuCursor.Pop(1);
        m_nSubState = 1;
        return;
    }
    if (input.m_wButton & BUTTON_CANCEL) {
        PlaySe(kSoundCancel);
        g_MenuCursor.Pop(1);
        m_nSubState = 1;
        return;
    }
    ClearScreen();
    DrawSlotList(m_nSlotTop, m_nSlotRows);
    DrawTextList(&g_BackBuffer, x, 400, kSaveQuestion, 2, 1);
    DrawParentCursor(*g_MenuCursor.m_pParent);
    DrawSmallCursor(*g_MenuCursor.m_pCurrent);
}

void cStoryMenuScene::StateAutoSave()
{
    const cInput& input = PlayerOneInput();
    if (m_nSubState == 0) {
        *g_MenuCursor.m_pCurrent = CURSORPOS{};
        // The cursor starts on the answer that matches the switch: 0 when automatic saving is on.
        g_MenuCursor.m_pCurrent->nRow = g_SaveData.m_bAutoSave ? 0 : 1;
        // With no slot saved yet (-1) there is no slot to save into automatically, so sub-state 2
        // shows the notice instead of the question; this setup frame draws nothing.
        m_nSubState = g_SaveData.m_nSaveSlot == -1 ? 2 : 1;
        return;
    }
    if (m_nSubState == 1) {
        const int x = MoveQuestion(input.m_wDirection, 320, 224, kAutoSaveQuestion);
        if (input.m_wButton & BUTTON_DECIDE) {
            PlaySe(kSoundDecide);
            // Switched on before the slot is written, so that the file says it is on.
            if (g_MenuCursor.m_pCurrent->nRow == 0) SaveIntoSlot(g_SaveData.m_nSaveSlot, 1);
            else g_SaveData.m_bAutoSave = 0;
        } else if (input.m_wButton & BUTTON_CANCEL) {
            PlaySe(kSoundCancel);
        } else {
            ClearScreen();
            DrawQuestion(x, 224, kAutoSaveQuestion);
            return;
        }
        // Decide and cancel both return to the main menu, popping the level StateMenu pushed.
        g_MenuCursor.Pop(1);
        m_nState = STORY_MENU;
        m_nSubState = 0;
        return;
    }
    if (m_nSubState != 2) return;
    // The notice only waits for decide or cancel before going back.
    if (input.m_wButton & (BUTTON_DECIDE | BUTTON_CANCEL)) {
        PlaySe(input.m_wButton & BUTTON_DECIDE ? kSoundDecide : kSoundCancel);
        g_MenuCursor.Pop(1);
        m_nState = STORY_MENU;
        m_nSubState = 0;
        return;
    }
    ClearScreen();
    DrawTextList(&g_BackBuffer, GetTextListX(320, kNoSlotNotice, 1, 0), 232, kNoSlotNotice, 1, 0);
}

void cStoryMenuScene::StateBackToMap()
{
    // No question is asked here; the fade-out then opens the world map.
    m_nSubState = 0;
    g_GameManager.m_nNextScene = SCENE_WORLDMAP;
    m_nState = STORY_FADEOUT;
}

void cStoryMenuScene::StateBackToTitle()
{
    const cInput& input = PlayerOneInput();
    if (m_nSubState == 0) {
        *g_MenuCursor.m_pCurrent = CURSORPOS{};
        // Starts on the second answer, so an immediate decide stays in the menu.
        g_MenuCursor.m_pCurrent->nRow = 1;
        m_nSubState = 1;
    }
    if (m_nSubState != 1) return;
    const int x = MoveQuestion(input.m_wDirection, 320, 224, kTitleQuestion);
    if (input.m_wButton & BUTTON_DECIDE) {
        PlaySe(kSoundDecide);
        // Only answer 0 leaves for the title; the other answer goes back to the main menu, as
        // cancel does.
        if (g_MenuCursor.m_pCurrent->nRow == 0) {
            // Nothing is saved.
            g_GameManager.m_nNextScene = SCENE_TITLE;
            m_nState = STORY_FADEOUT;
            return;
        }
    } else if (input.m_wButton & BUTTON_CANCEL) {
        PlaySe(kSoundCancel);
    } else {
        ClearScreen();
        DrawQuestion(x, 224, kTitleQuestion);
        return;
    }
    g_MenuCursor.Pop(1);
    m_nState = STORY_MENU;
    m_nSubState = 0;
}
