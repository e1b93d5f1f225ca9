#pragma once
// What a command record names by its kind, one function a kind, named in its kind's row of
// g_CommandInfo: the database entries repaired as the record is read, and the values the
// load-time index checks take from it (kNoCheckedIndex: the record takes none).
#include <cstdint>

class cCommandData;

// Repairs, under the numbering the command's m_bItemAction selects.
void RepairSwordType(cCommandData& command);        // the sword type, then the swing's time
void RepairAnimeSetChange(cCommandData& command);   // a bad set becomes 0
void RepairAnimeEntry(cCommandData& command);       // a bad entry becomes the first real one
void RepairEffectEntry(cCommandData& command);
void RepairCharaEffectEntry(cCommandData& command);
void RepairScreenEffectEntry(cCommandData& command);
void RepairPictureEntry(cCommandData& command);
void RepairSoundEntry(cCommandData& command);
void RepairBgmEntry(cCommandData& command);

// The values the index checks take.
std::int64_t SwordTypeOf(const cCommandData& command);
std::int64_t AnimeSetChangeOf(const cCommandData& command);
// A summon that gives the summoned chara the layer by number; any other takes a chara's.
std::int64_t SummonLayerOf(const cCommandData& command);
// Number 0 shows nothing: it clears the pictures, or removes the one with the command's ID.
std::int64_t PictureOf(const cCommandData& command);
