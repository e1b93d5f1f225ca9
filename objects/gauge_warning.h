#pragma once
// The warning level of the HP and SP gauges, set per status-bar item in the game's settings.
#include "shell/safe_container.h"

class cStatusItemData;

// 1 when a gauge at value of max is at or below the warning level of status-bar item `item`
// (2 HP, 3 SP) of the system record's status items, else 0.
int IsGaugeLow(const cSafeVector<cStatusItemData>& items, int item, int value, int max);
