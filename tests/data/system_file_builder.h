/*
 * Writes a System.dat image byte by byte from a SystemFileValues record and a file version,
 * without using the runtime's writer. Build resets the builder, writes the version word, and calls
 * Body and then Tail; both append to the shared m_Bytes through Count and String. Each length word
 * goes through Count, which records its offset in m_Image.countOffsets before writing it, so a
 * test can later find and overwrite any count. DefaultSystemValues and DistinctSystemValues give
 * two ready-made records: one with the record's defaults, and one where a value read from the
 * wrong place shows.
 */
#pragma once
// System.dat images built by hand from the file layout, for any version, independently of
// the runtime's writer: the scalar blocks in file order, each only from the version that
// brought it in, the title, then the fifteen tail lists.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/byte_builder.h"

namespace qbtest {

// Per-entry values of the status list; Tail writes three, four or six of the ints depending on the
// version, then the label.
struct SystemStatusItem { int m_bShow, m_bIcon, m_nDigits, m_bGaugeNumber, m_nLowLevel, m_bLowPercent; std::string m_strLabel; };
struct SystemMenuItem { int m_bEnabled; std::string m_strLabel; };
// m_ValueFlags is written as a list of single bytes.
struct SystemModeResult { int m_bEnabled; std::vector<std::uint8_t> m_ValueFlags; };
// Tail writes the two ints as one list of two and the two strings as another list of two.
struct SystemBootOption { int m_nKind; int m_nValue; std::string m_strKey; std::string m_strValue; };

// What a fixture stores; the names are those of the record's members.
struct SystemFileValues {
    std::string m_strTitle;
    int m_bExtraLifeByScore = 0, m_nExtraLifeScore = 0, m_bPauseHidesObjects = 0, m_bUseLetterImages = 0;
    int m_nFontIndex = 0, m_bCenterChars = 0, m_bKeepMarkedFlows = 0, m_bRecordReplay = 0, m_bMenuPictures = 0;
    int m_bStoryKeepLives = 0, m_bStoryContinue = 0, m_bMapShowLives = 0, m_nChallengeStages = 0, m_bChallengeAllOpen = 0;
    int m_bMapShowScore = 0, m_bMenuShowTotal = 0, m_bRetryRestoreStory = 0, m_bPauseRetryStory = 0;
    int m_bSelectShowHighScore = 0, m_bSelectShowTotal = 0, m_bRetryRestoreChallenge = 0, m_bPauseRetryChallenge = 0;
    int m_bRetryRestoreFree = 0, m_bRetryRestoreTest = 0, m_bFullColor = 0;
    int m_byTransR = 0, m_byTransG = 0, m_byTransB = 0;
    // discarded is written only for versions 221 to 259 and has no record member of its own.
    int m_bScrollFollow = 0, discarded = 0, m_bScaleByHeight = 0, m_bHitCheckSwitch = 0, m_bPaletteChangeD3D = 0;
    int m_nColorAnimStep = 0, m_bColorAnim = 0, m_bRunMarkedTriggers = 0, m_bShotSwitch = 0, m_bSummonSwitch = 0;
    int m_bConditionSwitch = 0, m_bLandingSwitch = 0, m_nAutoDepthD3D = 0, m_nAutoDepthDD = 0;

    // Byte lists, written one byte per element by Values.
    std::vector<std::uint8_t> m_CarryFlags, m_DeathClearFlags;
    std::vector<SystemStatusItem> m_StatusItems;
    std::vector<std::int32_t> m_StartLives, m_UnlimitedLives;
    std::vector<SystemModeResult> m_ModeResults;
    std::vector<std::string> m_Texts, m_SoundFiles;
    std::vector<std::int32_t> m_ScreenBgm;
    std::vector<std::uint8_t> m_ScreenBgmLoop;
    std::vector<SystemMenuItem> m_TitleMenu, m_StoryMenu, m_OptionMenu;
    std::vector<std::string> m_RankingModeNames;
    std::vector<SystemBootOption> m_BootOptions;
};

// A System.dat image, with the offsets of every count and string length word in it.
struct SystemFileImage {
    // The finished image, the version word included.
    std::string bytes;
    // Byte offsets into bytes, in write order, of each word written by Count, string lengths
    // included.
    std::vector<std::size_t> countOffsets;
};

class cSystemFileBuilder {
public:
    // m_Image and m_Bytes are reset first, so one builder can be reused for several images.
    SystemFileImage Build(const SystemFileValues& v, std::uint32_t version)
    {
        m_Image = {};
        m_Bytes = cByteBuilder();
        m_Bytes.U32(version);
        Body(v, version);
        Tail(v, version);
        m_Image.bytes = m_Bytes.Str();
        return m_Image;
    }

private:
    // The offset is taken before the word is written, so it points at the word's first byte; n is
    // narrowed to int32.
    void Count(std::size_t n) { m_Image.countOffsets.push_back(m_Bytes.Size()); m_Bytes.I32(static_cast<std::int32_t>(n)); }
    // The length word counts the terminating zero, so "ab" writes 3, 'a', 'b', 0; an empty text
    // writes only the length word 1.
    void String(const std::string& text)
    {
        Count(text.size() + 1);
        if (!text.empty()) m_Bytes.Bytes(text).U8(0);
    }

    // The scalars are gathered in a separate builder first because their count word comes before
    // them and is known only once every version check has run.
    void Body(const SystemFileValues& v, std::uint32_t ver)
    {
        cByteBuilder blocks;
        std::size_t n = 0;
        // f4 stores a four-byte value and f1 a single byte; both raise n only when the block is
        // stored, so n counts blocks, not bytes.
        auto f4 = [&](bool stored, int value) { if (stored) { blocks.I32(value); ++n; } };
        auto f1 = [&](bool stored, int value) { if (stored) { blocks.U8(static_cast<std::uint8_t>(value)); ++n; } };
        // The calls follow file order, not version order: m_nColorAnimStep (515) comes before
        // m_bColorAnim (289). At version 692 every block but discarded is stored, which gives n =
        // 41 and 38 * 4 + 3 = 155 bytes.
        f4(ver >= 185, v.m_bExtraLifeByScore);
        // Blocks passed true are present at every version; at version 100 only these six are
        // written.
        f4(true, v.m_nExtraLifeScore);
        f4(true, v.m_bPauseHidesObjects);
        f4(true, v.m_bUseLetterImages);
        f4(ver >= 205, v.m_nFontIndex);
        f4(ver >= 170, v.m_bCenterChars);
        f4(ver >= 113, v.m_bKeepMarkedFlows);
        f4(ver >= 184, v.m_bRecordReplay);
        f4(ver >= 157, v.m_bMenuPictures);
        f4(true, v.m_bStoryKeepLives);
        f4(ver >= 191, v.m_bStoryContinue);
        f4(ver >= 191, v.m_bMapShowLives);
        f4(true, v.m_nChallengeStages);
        f4(true, v.m_bChallengeAllOpen);
        f4(ver >= 167, v.m_bMapShowScore);
        f4(ver >= 167, v.m_bMenuShowTotal);
        f4(ver >= 188, v.m_bRetryRestoreStory);
        f4(ver >= 224, v.m_bPauseRetryStory);
        f4(ver >= 167, v.m_bSelectShowHighScore);
        f4(ver >= 167, v.m_bSelectShowTotal);
        f4(ver >= 188, v.m_bRetryRestoreChallenge);
        f4(ver >= 224, v.m_bPauseRetryChallenge);
        f4(ver >= 188, v.m_bRetryRestoreFree);
        f4(ver >= 192, v.m_bRetryRestoreTest);
        f4(ver >= 187, v.m_bFullColor);
        // The transparent colour parts are single bytes, so values above 255 keep only their low
        // byte.
        f1(ver >= 187, v.m_byTransR);
        f1(ver >= 187, v.m_byTransG);
        f1(ver >= 187, v.m_byTransB);
        f4(ver >= 214, v.m_bScrollFollow);
        f4(ver >= 221 && ver <= 259, v.discarded);
        f4(ver >= 261, v.m_bScaleByHeight);
        f4(ver >= 272, v.m_bHitCheckSwitch);
        f4(ver >= 287, v.m_bPaletteChangeD3D);
        f4(ver >= 515, v.m_nColorAnimStep);
        f4(ver >= 289, v.m_bColorAnim);
        f4(ver >= 525, v.m_bRunMarkedTriggers);
        f4(ver >= 555, v.m_bShotSwitch);
        f4(ver >= 637, v.m_bSummonSwitch);
        f4(ver >= 669, v.m_bConditionSwitch);
        f4(ver >= 677, v.m_bLandingSwitch);
        f4(ver >= 670, v.m_nAutoDepthD3D);
        f4(ver >= 670, v.m_nAutoDepthDD);
        // The block count is written into m_Bytes, ahead of the blocks themselves.
        Count(n);
        m_Bytes.Bytes(blocks.Str());
        // The title is stored as a one-element list holding one string.
        Count(1);
        String(v.m_strTitle);
    }

    // T decides the element width: one-byte types are written as a byte each, all others as int32.
    template <class T>
    void Values(const std::vector<T>& list)
    {
        Count(list.size());
        for (T value : list) {
            if constexpr (sizeof(T) == 1) m_Bytes.U8(static_cast<std::uint8_t>(value));
            else m_Bytes.I32(static_cast<std::int32_t>(value));
        }
    }
    void Strings(const std::vector<std::string>& list)
    {
        Count(list.size());
        for (const std::string& text : list) String(text);
    }
    // Each entry is two nested one-element lists: the enabled word, then the label string.
    void Menu(const std::vector<SystemMenuItem>& menu)
    {
        Count(menu.size());
        for (const SystemMenuItem& item : menu) {
            Count(1);
            m_Bytes.I32(item.m_bEnabled);
            Count(1);
            String(item.m_strLabel);
        }
    }

    // Writes the fifteen lists in file order; the version checks leave out whole lists that older
    // versions lack.
    void Tail(const SystemFileValues& v, std::uint32_t ver)
    {
        Values(v.m_CarryFlags);
        if (ver >= 501) Values(v.m_DeathClearFlags);
        Count(v.m_StatusItems.size());
        for (const SystemStatusItem& item : v.m_StatusItems) {
            // The per-entry count matches the ints written below: 3 before version 204, 4 from
            // 204, 6 from 587.
            Count(ver >= 587 ? 6 : ver >= 204 ? 4 : 3);
            m_Bytes.I32(item.m_bShow).I32(item.m_bIcon).I32(item.m_nDigits);
            if (ver >= 204) m_Bytes.I32(item.m_bGaugeNumber);
            if (ver >= 587) m_Bytes.I32(item.m_nLowLevel).I32(item.m_bLowPercent);
            Count(1);
            String(item.m_strLabel);
        }
        Values(v.m_StartLives);
        if (ver >= 191) Values(v.m_UnlimitedLives);
        if (ver >= 186) {
            Count(v.m_ModeResults.size());
            for (const SystemModeResult& result : v.m_ModeResults) {
                Count(1);
                m_Bytes.I32(result.m_bEnabled);
                // The zero count comes straight before the flag list's own count, so each result
                // has two count words ahead of its flags.
                Count(0);
                Values(result.m_ValueFlags);
            }
        }
        Strings(v.m_Texts);
        Strings(v.m_SoundFiles);
        Values(v.m_ScreenBgm);
        // Loop flags are one byte each; before version 202 the list is absent.
        if (ver >= 202) Values(v.m_ScreenBgmLoop);
        Menu(v.m_TitleMenu);
        Menu(v.m_StoryMenu);
        Menu(v.m_OptionMenu);
        // From version 674 the ranking mode names sit between the option menu and the boot
        // options.
        if (ver >= 674) Strings(v.m_RankingModeNames);
        Count(v.m_BootOptions.size());
        for (const SystemBootOption& option : v.m_BootOptions) {
            Count(2);
            m_Bytes.I32(option.m_nKind).I32(option.m_nValue);
            Count(2);
            String(option.m_strKey);
            String(option.m_strValue);
        }
    }

    cByteBuilder m_Bytes;
    SystemFileImage m_Image;
};

// Uses a temporary builder, so nothing is shared between calls.
inline SystemFileImage BuildSystemFile(const SystemFileValues& values, std::uint32_t version)
{
    return cSystemFileBuilder().Build(values, version);
}

// The record's defaults, as the System data's tables give them.
inline SystemFileValues DefaultSystemValues()
{
    SystemFileValues v;
    v.m_nExtraLifeScore = 100;
    v.m_bPauseHidesObjects = 1;
    v.m_nFontIndex = 60;
    v.m_bRecordReplay = 1;
    v.m_bMenuPictures = 1;
    v.m_bStoryKeepLives = 1;
    v.m_bStoryContinue = 1;
    v.m_bMapShowLives = 1;
    v.m_nChallengeStages = 40;
    v.m_bChallengeAllOpen = 1;
    v.m_bMapShowScore = 1;
    v.m_bMenuShowTotal = 1;
    v.m_bRetryRestoreStory = 1;
    v.m_bPauseRetryStory = 1;
    v.m_bSelectShowHighScore = 1;
    v.m_bSelectShowTotal = 1;
    v.m_bRetryRestoreChallenge = 1;
    v.m_bPauseRetryChallenge = 1;
    v.m_bRetryRestoreFree = 1;
    v.m_nColorAnimStep = 16;
    v.m_nAutoDepthDD = 2;
    // 25 carry flags; indices 0, 1, 13, 14, 16, 17, 19, 20 and 21 are set.
    v.m_CarryFlags = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0};
    // 25 death-clear flags, with only indices 11 and 12 set.
    v.m_DeathClearFlags.assign(25, 0);
    v.m_DeathClearFlags[11] = v.m_DeathClearFlags[12] = 1;
    v.m_StatusItems = {
        {1, 1, 4, 0, 0, 0, "スコア"}, {1, 1, 3, 0, 0, 0, "スコア"}, {1, 1, 0, 0, 0, 0, "HP"},
        {1, 1, 0, 0, 0, 0, "SP"}, {1, 1, 2, 0, 0, 0, "人"},
    };
    v.m_StartLives = {5, 5, 5, 99};
    v.m_UnlimitedLives = {1, 1, 1, 1};
    // Four modes with five flags each; the fourth mode is disabled and all of its flags are clear.
    v.m_ModeResults = {{1, {1, 1, 1, 1, 1}}, {1, {1, 1, 1, 1, 1}}, {1, {1, 1, 1, 1, 1}}, {0, {0, 0, 0, 0, 0}}};
    v.m_Texts = {
        "ワールド", "ステージ", "スコア", "ハイスコア", "トータルスコア", "スコア", "残り時間",
        "クリア時間", "残りHP", "残りSP", "ステージに挑む", "やっぱりやめる", "セーブする",
        "やっぱりやめる", "オートセーブＯＮ", "オートセーブＯＦＦ",
        "保存先が不明です！一度は「セーブ」して下さい！", "タイトルへ戻る", "やっぱりやめる",
        "しゅうりょう", "つづける", "リトライ", "リトライ", "マップへ戻る",
        "Vキーでジャンルの切り替え", "スペースキーでタイトルへ戻る", "スペースキーで終了",
        "F3キーでランキングへ登録",
    };
    // Seventeen empty sound names, each written as a length word of 1 with no bytes.
    v.m_SoundFiles.assign(17, "");
    v.m_ScreenBgm = {0, 0, 0, 0};
    v.m_ScreenBgmLoop = {1, 1, 1, 1};
    for (const char* label : {"はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション", "しゅうりょう"})
        v.m_TitleMenu.push_back({1, label});
    for (const char* label : {"セーブ", "オートセーブ", "もどる", "タイトルへ"}) v.m_StoryMenu.push_back({1, label});
    for (const char* label : {"ウインドウの色", "BGM", "効果音の音量", "ランキング登録", "ランキング登録名", "もどる"})
        v.m_OptionMenu.push_back({1, label});
    v.m_RankingModeNames = {"手動登録（登録名入力）", "手動登録（登録名固定）", "自動登録（登録名入力）", "自動登録（登録名固定）"};
    // Ten boot options; only FreeStage has kind 1, and none has a value string.
    v.m_BootOptions = {
        {0, 2, "Direct3D", ""}, {0, 0, "WindowMode", ""}, {0, 0, "Bpp", ""}, {0, 2, "VSync", ""},
        {0, 0, "D3D_FontCache", ""}, {0, 1, "DD_FontCache", ""}, {0, 0, "DD_VideoStretch", ""},
        {0, 1, "ShowFps", ""}, {1, 0, "FreeStage", ""}, {0, 0, "English", ""},
    };
    return v;
}

// Every scalar, string and list element a value of its own (screen BGM numbers 11 to 14, so
// the BGM record count must be above 14 for them to stay).
inline SystemFileValues DistinctSystemValues()
{
    SystemFileValues v;
    // The 39 int scalars get 1000 to 1038 in the order listed, so each is distinct and none fits
    // in a byte.
    int next = 1000;
    for (int* field : {&v.m_bExtraLifeByScore, &v.m_nExtraLifeScore, &v.m_bPauseHidesObjects, &v.m_bUseLetterImages,
                       &v.m_nFontIndex, &v.m_bCenterChars, &v.m_bKeepMarkedFlows, &v.m_bRecordReplay,
                       &v.m_bMenuPictures, &v.m_bStoryKeepLives, &v.m_bStoryContinue, &v.m_bMapShowLives,
                       &v.m_nChallengeStages, &v.m_bChallengeAllOpen, &v.m_bMapShowScore, &v.m_bMenuShowTotal,
                       &v.m_bRetryRestoreStory, &v.m_bPauseRetryStory, &v.m_bSelectShowHighScore,
                       &v.m_bSelectShowTotal, &v.m_bRetryRestoreChallenge, &v.m_bPauseRetryChallenge,
                       &v.m_bRetryRestoreFree, &v.m_bRetryRestoreTest, &v.m_bFullColor, &v.m_bScrollFollow,
                       &v.discarded, &v.m_bScaleByHeight, &v.m_bHitCheckSwitch, &v.m_bPaletteChangeD3D,
                       &v.m_nColorAnimStep, &v.m_bColorAnim, &v.m_bRunMarkedTriggers, &v.m_bShotSwitch,
                       &v.m_bSummonSwitch, &v.m_bConditionSwitch, &v.m_bLandingSwitch, &v.m_nAutoDepthD3D,
                       &v.m_nAutoDepthDD})
        *field = next++;
    // The transparent colour parts are bytes, so they get their own distinct values instead of the
    // int sequence.
    v.m_byTransR = 0xA1;
    v.m_byTransG = 0xA2;
    v.m_byTransB = 0xA3;
    v.m_strTitle = "ゲーム題名 Title";
    // One counter runs through every byte list: carry flags 0x20 to 0x38, death-clear flags 0x39
    // to 0x51, mode flags 0x52 to 0x65, and loop flags 0x66 to 0x69, all below 0x80.
    std::uint8_t flag = 0x20;
    for (int i = 0; i < 25; ++i) v.m_CarryFlags.push_back(flag++);
    for (int i = 0; i < 25; ++i) v.m_DeathClearFlags.push_back(flag++);
    // Each status item field gets its own decade, 2000 + i to 2050 + i, so a field read from the
    // wrong column shows.
    for (int i = 0; i < 5; ++i)
        v.m_StatusItems.push_back({2000 + i, 2010 + i, 2020 + i, 2030 + i, 2040 + i, 2050 + i, "状態" + std::to_string(i)});
    v.m_StartLives = {3001, 3002, 3003, 3004};
    v.m_UnlimitedLives = {3011, 3012, 3013, 3014};
    for (int i = 0; i < 4; ++i) {
        SystemModeResult result{3020 + i, {}};
        for (int k = 0; k < 5; ++k) result.m_ValueFlags.push_back(flag++);
        v.m_ModeResults.push_back(result);
    }
    // 28 texts and 17 sound files, matching the counts in DefaultSystemValues.
    for (int i = 0; i < 28; ++i) v.m_Texts.push_back("文" + std::to_string(i));
    for (int i = 0; i < 17; ++i) v.m_SoundFiles.push_back("wave\\音" + std::to_string(i) + ".wav");
    v.m_ScreenBgm = {11, 12, 13, 14};
    v.m_ScreenBgmLoop = {flag, static_cast<std::uint8_t>(flag + 1), static_cast<std::uint8_t>(flag + 2), static_cast<std::uint8_t>(flag + 3)};
    for (int i = 0; i < 7; ++i) v.m_TitleMenu.push_back({4000 + i, "題" + std::to_string(i)});
    for (int i = 0; i < 4; ++i) v.m_StoryMenu.push_back({4100 + i, "話" + std::to_string(i)});
    for (int i = 0; i < 6; ++i) v.m_OptionMenu.push_back({4200 + i, "設" + std::to_string(i)});
    for (int i = 0; i < 4; ++i) v.m_RankingModeNames.push_back("登録" + std::to_string(i));
    // Boot option kinds and values use 5000 and 5100 + i, and each key and value string carries
    // its index.
    for (int i = 0; i < 10; ++i)
        v.m_BootOptions.push_back({5000 + i, 5100 + i, "Key" + std::to_string(i), "値" + std::to_string(i)});
    return v;
}

}  // namespace qbtest
