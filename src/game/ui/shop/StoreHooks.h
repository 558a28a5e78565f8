#pragma once

#include "online/store/InGameAppStore.h"

// What the purchase client shows of the game: the cash shop filled again on its tab once the
// catalogue has come, its messages as an alert, and a bought pack credited to its currency's account,
// scaled by the player's level as the shop shows it.
InGameAppStore::Hooks MakeStoreHooks(const InGameAppStore& store);
