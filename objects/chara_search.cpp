/*
 * Checks a chara against a search filter and measures its screen-centre distance to a point; the
 * search templates rank charas with both.
 */
#include "objects/chara_search.h"

#include "data/role_accessors.h"
#include "shell/game_arithmetic.h"

// Any single test rejects: a wrong id when asked, a dead chara, the excluded serial, the excluded
// invincibility level, or a block.
bool PassesCharaFilter(const cChara& chara, const CHARAFILTER& filter)
{
    if (filter.bById && CharaId(chara.m_Def) != filter.nId) return false;
    if (chara.Dead()) return false;
    if (filter.bExcludeSerial && chara.m_nSerial == filter.nSerial) return false;
    const int invincibility = CharaInvincibility(chara.m_Def);
    if (filter.bExcludeInvincible1 && invincibility == 1) return false;
    if (filter.bExcludeInvincible2 && invincibility == 2) return false;
    if (filter.bExcludeBlock && CharaIsBlock(chara.m_Def)) return false;
    return true;
}

// Left 10, width 20, top 0, height 10 give the centre (20, 5), which is 3 + 4 = 7 from (23, 1).
int ScreenCentreDistance(const cChara& chara, int x, int y)
{
    const int cx = WrapAdd(chara.m_ScreenRect.left, chara.m_nDrawWidth / 2);
    const int cy = WrapAdd(chara.m_ScreenRect.top, chara.m_nDrawHeight / 2);
    return WrapAdd(WrapAbs(WrapSub(cx, x)), WrapAbs(WrapSub(cy, y)));
}
