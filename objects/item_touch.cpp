#include "objects/item_touch.h"

#include "objects/hero.h"
#include "objects/item.h"
#include "objects/flow_runner.h"
#include "objects/stage_world.h"
#include "shell/game_requests.h"

int ApplyItemEffect(const cItem* item, cChara& chara)
{
    if (!item || item->Image() == 0 || item->m_Def.m_nPickupMode == kNeverTaken || item->Active() == 0) return 0;
    // Messages and item actions act on a hero; another chara gets the sound alone.
    auto* hero = dynamic_cast<cHero*>(&chara);
    if (hero && item->m_Def.m_bPickupMessage != 0)
        hero->ShowItemMessage(item->m_Def.m_nImageKind, item->m_Def.m_nImageNumber, item->m_Def.m_nImageFrame);
    PlayDbSe(static_cast<WORD>(item->m_Def.m_nSound));
    return hero ? hero->World().Flows().RunItemActions(*hero, item->m_Def.m_Actions) : 0;
}
