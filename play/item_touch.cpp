// The player's pickups of the stage's items.
#include "play/contacts.h"

#include "data/command_info.h"
#include "objects/hero.h"
#include "objects/item.h"
#include "objects/item_touch.h"
#include "play/stage_objects.h"

namespace {

bool Overlaps(const DBLRECT& box, const cGameObject& object)
{
    return box.Intersects(DBLRECT{object.m_dX, object.m_dY, object.m_dRight, object.m_dBottom});
}

}  // namespace

// Walks every item and returns the first nonzero effect result at once, so items after it go
// unchecked until the next call; 0 when every touch let play go on.
int cContacts::TouchItems(cHero& player)
{
    cItemList& items = m_Objects.m_Items;
    for (auto it = items.begin(); it != items.end();) {
        cItem& item = *it;
        const int mode = item.m_Def.m_nPickupMode;
        if (item.Active() == 0 || mode == kNeverTaken) {
            ++it;
            continue;
        }
        // Overlap is the player's item box against the item's left, top, right and bottom edges.
        if (!Overlaps(player.m_ItemBox.rect, item)) {
            // Stepping off lets an item taken every time be taken on the next touch.
            if (mode == kTakenAgain) player.ForgetItem(item.m_nSerial);
            ++it;
            continue;
        }
        // Raised for every overlapping item, even a taken-again item already touched.
        player.RaiseTrigger(TRIGGER_HIT_ITEM);
        if (mode == kTakenAgain) {
            if (!player.IsNewItem(item.m_nSerial)) {
                ++it;
                continue;
            }
            // The serial stays listed until the player steps off, so standing on the item takes it
            // once.
            player.m_Touching.push_back(item.m_nSerial);
        }
        const int result = ApplyItemEffect(&item, Player.At(0));
        // Erase hands back the next item, so the walk continues without skipping one.
        if (mode == kTakenOnce) it = items.erase(it);
        else ++it;
        if (result != 0) return result;
    }
    return 0;
}
