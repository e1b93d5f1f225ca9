#pragma once
// The broad phase of the contacts: one layer's charas filed by the box of one kind in a grid of
// rows and columns, so that a pass finds the charas whose box can meet a rectangle without
// asking every chara of the layer. It only narrows: each chara it yields is still tested in
// full, and it yields them in the order of the layer list, so that hits land, triggers rise and
// random numbers are drawn exactly as a walk over the whole list would.
#include <vector>

#include "objects/object_types.h"
#include "play/rect_grid.h"
#include "shell/safe_container.h"

class cChara;

class cCharaSweep {
public:
    // Which box of a chara is meant: the body's (charas against charas) or the one shots hit.
    enum Box { BODY, SHOT };

    // Brings the sweep up to the layer as it stands: made anew when the layer's charas or
    // their order changed, otherwise only the charas whose box moved are filed again.
    void Sync(const cSafeList<cChara*>& charas, Box box);
    // The positions in the list, after `after` (-1: all), of the charas whose box meets `r`
    // (edges inclusive) as it stood when last brought up to date, in list order. The vector is
    // reused by the next search.
    const std::vector<int>& Candidates(const DBLRECT& r, int after) { return m_Grid.Search(r, after); }
    cChara* At(int position) const { return m_InOrder[static_cast<std::size_t>(position)]; }
    // The serial of the chara At(position), without reaching the chara.
    int SerialAt(int position) const { return m_Serials[static_cast<std::size_t>(position)]; }
    // The position of a chara in the list as last brought up to date, -1 when it is not in it.
    int PositionOf(const cChara* chara) const;

private:
    static const DBLRECT& BoxOf(const cChara& chara, Box box);
    void Build(const cSafeList<cChara*>& charas, Box box);

    cRectGrid m_Grid;
    std::vector<cChara*> m_InOrder;
    std::vector<int> m_Serials;
    Box m_Box = BODY;
};

// The contacts' broad phase is on unless a test asks for the full walk, to compare the two
// (or the environment does: QUILLBRAMWOOD_CONTACTS_FULL_SCAN=1).
void SetContactsFullScan(bool fullScan);
bool ContactsFullScan();
