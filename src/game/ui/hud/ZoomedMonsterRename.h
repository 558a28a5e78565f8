#pragma once

// Gives the monster rename the zoom view's monster of the current gameplay state.
void InstallMonsterRenameHooks();
