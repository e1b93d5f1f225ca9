#pragma once
// The broad phase of the contacts: one layer's charas sorted by the left edge of a hit box, so
// that a pass finds the charas whose box can meet a rectangle without asking every chara of the
// layer. It only narrows: each chara it yields is still tested in full, and it yields them in
// the order of the layer list, so that hits land, triggers rise and random numbers are drawn
// exactly as a walk over the whole list would.
#include <vector>

#include "objects/object_types.h"
#include "shell/safe_container.h"

class cChara;

class cCharaSweep {
public:
    // Which box of a chara is meant: the body's (charas against charas) or the one shots hit.
    enum Box { BODY, SHOT };

    // Takes the layer as it stands; a chara whose box has no width to meet anything (an edge
    // that is not a number) is left out, as the full test would never pass it.
    void Build(const cSafeList<cChara*>& charas, Box box);
    // The charas after position `after` of the list (-1: all) whose box meets `r` (edges
    // inclusive) as it stood when built, in list order, into `out` (emptied first).
    void Candidates(const DBLRECT& r, int after, std::vector<cChara*>& out);
    // The position of a chara in the list as built, -1 when it is not in it.
    int PositionOf(const cChara* chara) const;

private:
    struct ENTRY {
        double dLeft;
        double dRight;
        double dTop;
        double dBottom;
        int nOrder;
        cChara* lpChara;
    };
    std::vector<ENTRY> m_Sorted;
    std::vector<cChara*> m_InOrder;
    std::vector<int> m_Found;
    double m_dWidest = 0;
};

// The contacts' broad phase is on unless a test asks for the full walk, to compare the two
// (or the environment does: QUILLBRAMWOOD_CONTACTS_FULL_SCAN=1).
void SetContactsFullScan(bool fullScan);
bool ContactsFullScan();
