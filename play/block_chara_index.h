#pragma once
// The broad phase of riding: the stage's block-like charas filed by their bounds in a grid of
// rows and columns, so that a walker finds the ones that can meet a rectangle without asking
// every chara of the stage. It only narrows: the caller still tests each chara it yields in
// full (whether it takes part, and the overlap), and it yields them in the order of the chara
// list, so that pushes, landings and the triggers they raise come exactly as a walk over the
// whole list would bring them.
//
// Between two walkers' looks a block-like chara may have been moved (by a walker's flow that
// targets it, a push, a defeat's flows). Every move of a filed chara's bounds is counted
// (MOVEKIND_BLOCK_CHARA), so a look that finds the count as it left it trusts the grid, and
// one that does not files again the charas whose bounds changed. A change to the list itself
// (its stamp or its size) makes the index anew.
#include <cstdint>
#include <vector>

#include "objects/object_lists.h"
#include "objects/object_types.h"
#include "play/rect_grid.h"

class cBlockCharaIndex {
public:
    // The block-like charas whose bounds may meet `r` (edges inclusive), in list order.
    // `listStamp` changes whenever a chara joins or leaves `charas`. The vector is reused by
    // the next call.
    const std::vector<cStageChara*>& Meeting(cCharaList& charas, std::uint64_t listStamp, const DBLRECT& r);
    // The first chara of the list with the serial for which `accept` holds, null when none.
    template <class Accept>
    cStageChara* BySerial(cCharaList& charas, std::uint64_t listStamp, int serial, Accept accept)
    {
        for (auto it = FirstOfSerial(charas, listStamp, serial); it != m_Serials.end() && it->nSerial == serial; ++it)
            if (accept(*it->lpChara)) return it->lpChara;
        return nullptr;
    }

private:
    struct SERIAL {
        int nSerial;
        int nOrder;
        cStageChara* lpChara;
    };
    std::vector<SERIAL>::const_iterator FirstOfSerial(cCharaList& charas, std::uint64_t listStamp, int serial);
    void Refresh(cCharaList& charas, std::uint64_t listStamp);
    void Build(cCharaList& charas, std::uint64_t listStamp);

    const cCharaList* m_lpList = nullptr;
    std::uint64_t m_nListStamp = 0;
    std::size_t m_nListSize = 0;
    std::uint64_t m_nMoves = 0;
    // Every block-like chara of the list, in its order; the grid numbers them the same way.
    std::vector<cStageChara*> m_BlockCharas;
    cRectGrid m_Grid;
    // Every chara of the list by serial, then by order.
    std::vector<SERIAL> m_Serials;
    std::vector<cStageChara*> m_Out;
};
