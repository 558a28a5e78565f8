#pragma once

// The natives the HUD's constructor registers (137 entries), then those of the menu manager (50), in
// their fixed orders. Names the game gives no behaviour yet are bound to a callback that does nothing,
// so that every call of the movies resolves. The developer menu's natives are registered only under
// the development setting.
void RegisterHudNatives();
void RegisterMenuNatives();
