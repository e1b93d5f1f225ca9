#pragma once
// The broad phase of riding: the stage's block-like charas as they stood when last looked at,
// sorted by their left edge, so that a walker finds the ones that can meet a rectangle without
// asking every chara of the stage. It only narrows: the caller still tests each chara it yields
// in full, and it yields them in the order of the chara list, so that pushes, landings and the
// triggers they raise come exactly as a walk over the whole list would bring them.
//
// Between two walkers' looks a block-like chara may have been reshaped (by a walker's flow that
// targets it), woken or defeated, so the snapshot is never trusted blindly: after Suspect() the
// next look compares it with every block-like chara and builds it again when one differs, and
// any change to the list itself (its stamp or its size) builds it again before it is read.
#include <cstdint>
#include <vector>

#include "objects/object_types.h"
#include "play/object_lists.h"

class cBlockCharaIndex {
public:
    // Something may have changed the block-like charas since the last look.
    void Suspect() { m_bChecked = false; }
    // The block-like charas that take part (active, not dead) and whose bounds may meet `r`
    // (edges inclusive), in list order. `listStamp` changes whenever a chara joins or leaves
    // `charas`. The vector is reused by the next call.
    const std::vector<cStageChara*>& Meeting(cCharaList& charas, std::uint64_t listStamp, const DBLRECT& r);

private:
    struct SNAPSHOT {
        cStageChara* lpChara;
        DBLRECT bounds;
        int bActive;
        int bDead;
    };
    struct ENTRY {
        DBLRECT bounds;
        int nOrder;
    };
    bool StillHolds(const cCharaList& charas, std::uint64_t listStamp) const;
    void Build(cCharaList& charas, std::uint64_t listStamp);

    bool m_bChecked = false;
    const cCharaList* m_lpList = nullptr;
    std::uint64_t m_nListStamp = 0;
    std::size_t m_nListSize = 0;
    // Every block-like chara of the list, in its order, as it stood.
    std::vector<SNAPSHOT> m_Snapshot;
    // Those that take part, by left edge; nOrder is the place in m_Snapshot.
    std::vector<ENTRY> m_Sorted;
    double m_dWidest = 0;
    std::vector<int> m_Found;
    std::vector<cStageChara*> m_Out;
};
