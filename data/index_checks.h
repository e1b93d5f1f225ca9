#pragma once
// The load-time check of every index the running game takes from the data. One table holds a
// rule per (field, list) pair: the field that holds an index, the list it indexes, which file
// holds the field, and what a value outside the list does: it refuses the file, or the reader
// repairs it as it reads (data/value_repairs.h), saying so in the report. A refused field's rule
// has the walk over every index of that field the game would use, and whether the list holds a
// usable entry there. A file is checked when it is loaded, against the files loaded before it
// (the databases, then the System data, the world map, the common palette, then each stage), so
// that a damaged file is refused at load and never closes the game in play. An entry nothing
// names is never checked: only what the game would use refuses a file.
//
// A field is repaired where stored games have always been played with the repaired value (the
// repair gives an entry the game can use); it is refused where no repair could give one. A few
// fields have both rows: a value outside the list is repaired, and an entry of the list that
// play cannot use (an animation set without its 4 slots, a sword type without a frame) refuses
// the file, naming the value the repair gave when the repaired value is such an entry.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class cDatabase;
class cPaletteData;
class cStageData;
class cSystemData;
class cWorldMapData;

// The file whose load checks a rule: the one that holds the field.
enum INDEXHOLDER {
    INDEXHOLDER_DATABASE,   // one of the ten database files (INDEXRULE::nDatabase)
    INDEXHOLDER_SYSTEM,
    INDEXHOLDER_WORLDMAP,
    INDEXHOLDER_PALETTE,    // the common palette
    INDEXHOLDER_STAGE,
};

// What a check reads: the file being loaded, and what was loaded before it.
struct INDEXSOURCES {
    const cDatabase* database = nullptr;
    const cSystemData* system = nullptr;
    const cWorldMapData* worldMap = nullptr;
    const cPaletteData* palette = nullptr;
    const cStageData* stage = nullptr;
};

// Called with each index the game would take from the field, and where it is held: a format
// with one %zu (the entry's position) and that position. False stops the walk.
class cIndexVisitor {
public:
    virtual bool operator()(std::int64_t index, const char* where, std::size_t position) = 0;

protected:
    ~cIndexVisitor() = default;
};

struct INDEXRULE {
    unsigned holders;     // the files that check it: a mask of 1 << INDEXHOLDER
    int nDatabase;        // the database file (DATABASEFILE) of a database rule, else -1
    const char* field;    // the field that holds the index
    const char* list;     // the list it indexes
    // Calls visit with every index of the field the game would take; false once visit said so.
    bool (*walk)(const INDEXSOURCES& sources, cIndexVisitor& visit);
    // Whether the list holds an entry the game can use at index.
    bool (*holds)(const INDEXSOURCES& sources, std::int64_t index);
    // A field repaired at read: its REPAIRFIELD and what a bad value becomes; its walk visits
    // nothing, since no bad value is left when the file has been read. -1: a bad value refuses.
    int nRepair = -1;
    const char* repairedTo = nullptr;
};

// The table.
std::span<const INDEXRULE> IndexRules();

// Walks every rule of holder (of database file nDatabase for the databases): true when every
// index names a usable entry; else false, with the first that does not in why ("placed chara
// 3 (its layer): -1 is outside the chara layers (8)").
bool CheckIndices(INDEXHOLDER holder, const INDEXSOURCES& sources, std::string& why, int nDatabase = -1);

// What the last failed check of this thread found (its why), until ForgetIndexProblem: the line
// a damaged-file box adds under the file's name, so that the box names the field too.
const std::string& LastIndexProblem();
void ForgetIndexProblem();

// How the rule of a picture command checks its picture's file (the bitmap reader's whole check,
// registered at start-up, where the data tool has no picture reader); none: only that the
// picture is an entry of the database. A file it refuses leaves the reason in the platform's
// last file problem (plat::LastFileError, plat::LastFileProblemForBox).
void SetPictureFileCheck(bool (*check)(const char* file));

// The checks of a stage against the loaded databases and common palette; then, with the picture
// file check, the pictures of the backgrounds the stage loads when it starts: one may be absent
// (the stage goes on without it), but one that is there and cannot be read refuses the stage
// ("background 2 (its picture Sky.bmp): why").
bool CheckStageIndices(const cStageData& stage, std::string& why);
