#pragma once
// Values a reader repairs as it reads them, each said in the report. Every field whose bad value
// is repaired at read has its row in the table of data/index_checks (its nRepair names it there),
// beside the fields whose bad value refuses the file, so that one table says of each field
// whether a bad value is repaired or refused. A repair is said once a load, with the file, the
// field, the value read and what it became, and only when the load succeeds: a refused file
// says why it was refused instead.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum REPAIRFIELD {
    REPAIR_CHARA_PICTURE,      // an own-picture number outside the chara pictures
    REPAIR_CHARA_SCALE,        // a giant scale of 0
    REPAIR_CHARA_ANIMESET,
    REPAIR_CHARA_EFFECT,
    REPAIR_CHARA_DEFEAT_EFFECT,
    REPAIR_CHARA_HIT_EFFECT,
    REPAIR_ITEM_SCALE,
    REPAIR_ITEM_SOUND,
    REPAIR_INHERIT_REFERENCE,  // the template a block, chara or item inherits from
    REPAIR_BLOCK_ITEM,
    REPAIR_COMMAND_ANIME,
    REPAIR_COMMAND_SOUND,
    REPAIR_SWORD_TYPE,
    REPAIR_CHANGE_ANIMESET,
    REPAIR_COMMAND_ENTRY,      // the entry an anime, effect, picture, sound or BGM command names
    REPAIR_SHOT_SIZE,
    REPAIR_SHOT_EFFECT,
    REPAIR_SHOT_ITEM,
    REPAIR_SUMMON_TEMPLATE,
    REPAIR_GET_ITEM,
    REPAIR_SCREEN_BGM,
    REPAIR_STAGE_BGM,
    REPAIR_SCROLL_LIMIT,       // a stage's scroll limit past its last column or row
    REPAIR_MAP_START,
    REPAIR_MAP_POINT,
    REPAIR_FIELDS
};

// Notes that the reader repaired field, whose value read was value, for the innermost load
// that is being reported on this thread; nothing when none is (a write, a copy, the editor's
// own checks).
void NoteRepair(REPAIRFIELD field, std::int64_t value);

// The repairs of one file's load on this thread, from construction to destruction: Commit
// writes their report lines (one per field and value, with how many times), each once a run.
class cRepairReport {
public:
    // file: the file as the report names it.
    explicit cRepairReport(std::string file);
    ~cRepairReport();
    cRepairReport(const cRepairReport&) = delete;
    cRepairReport& operator=(const cRepairReport&) = delete;

    void Note(REPAIRFIELD field, std::int64_t value);
    // The lines the load's repairs make, as Commit writes them.
    std::vector<std::string> Lines() const;
    // The load succeeded: the lines go into the report.
    void Commit();

private:
    struct NOTE {
        REPAIRFIELD field;
        std::int64_t value;
        std::size_t count;
    };
    std::string m_strFile;
    std::vector<NOTE> m_Notes;
    cRepairReport* m_lpOuter;
};
