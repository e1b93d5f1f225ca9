/*
 * Files the list's block-like charas in a cRectGrid and every chara in a table sorted by serial.
 * Each query first calls Refresh, which rebuilds both when the list's address, stamp or size
 * differs. Otherwise it refiles the grid only when the block move count has changed since the last
 * look.
 */
#include "play/block_chara_index.h"

#include <algorithm>

#include "data/role_accessors.h"

namespace {

DBLRECT BoundsOf(const cChara& chara) { return DBLRECT{chara.m_dX, chara.m_dY, chara.m_dRight, chara.m_dBottom}; }

}  // namespace

void cBlockCharaIndex::Build(cCharaList& charas, std::uint64_t listStamp)
{
    m_lpList = &charas;
    m_nListStamp = listStamp;
    m_nListSize = charas.size();
    m_BlockCharas.clear();
    m_Serials.clear();
    int order = 0;
    for (cStageChara& x : charas) {
        m_Serials.push_back(SERIAL{x.m_nSerial, order++, &x});
        // Whether a chara is block-like is fixed when it is set up, before it joins the list;
        // from now on its moves are counted apart.
        if (CharaIsBlock(x.m_Def) == 0) continue;
        x.CountMovesAs(MOVEKIND_BLOCK_CHARA);
        m_BlockCharas.push_back(&x);
    }
    // nOrder is the position in the list, so charas sharing a serial stay in list order and
    // BySerial tries them in that order.
    std::sort(m_Serials.begin(), m_Serials.end(), [](const SERIAL& a, const SERIAL& b) {
        return a.nSerial < b.nSerial || (a.nSerial == b.nSerial && a.nOrder < b.nOrder);
    });
    // Grid index n stands for m_BlockCharas[n], which Meeting and Refresh rely on.
    m_Grid.Reset(m_BlockCharas.size());
    for (const cStageChara* x : m_BlockCharas) m_Grid.Add(BoundsOf(*x));
    m_Out.reserve(m_BlockCharas.size());
    // Read after filing, so Refresh refiles only on moves made after this build.
    m_nMoves = t_nBoundsMoves[MOVEKIND_BLOCK_CHARA];
}

void cBlockCharaIndex::Refresh(cCharaList& charas, std::uint64_t listStamp)
{
    // A change to the list is always looked for: the index would hold an address that is gone.
    if (m_lpList != &charas || m_nListStamp != listStamp || m_nListSize != charas.size()) {
        Build(charas, listStamp);
        return;
    }
    if (m_nMoves == t_nBoundsMoves[MOVEKIND_BLOCK_CHARA]) return;
    m_nMoves = t_nBoundsMoves[MOVEKIND_BLOCK_CHARA];
    // Every filed chara is refiled, since the count shows only that some move happened, not which
    // one.
    for (std::size_t n = 0; n < m_BlockCharas.size(); ++n) m_Grid.Update(static_cast<int>(n), BoundsOf(*m_BlockCharas[n]));
}

const std::vector<cStageChara*>& cBlockCharaIndex::Meeting(cCharaList& charas, std::uint64_t listStamp, const DBLRECT& r)
{
    Refresh(charas, listStamp);
    m_Out.clear();
    for (int n : m_Grid.Search(r, -1)) m_Out.push_back(m_BlockCharas[static_cast<std::size_t>(n)]);
    return m_Out;
}

std::vector<cBlockCharaIndex::SERIAL>::const_iterator cBlockCharaIndex::FirstOfSerial(cCharaList& charas,
                                                                                      std::uint64_t listStamp, int serial)
{
    Refresh(charas, listStamp);
    // Relies on Build's sort by serial; when no entry matches, the result is the end or a later
    // serial, which BySerial's loop stops on.
    return std::lower_bound(m_Serials.cbegin(), m_Serials.cend(), serial,
                            [](const SERIAL& s, int value) { return s.nSerial < value; });
}
