#pragma once

// The combat summary menu that the campaign map opens for the selected mission.
void ShowCombatSummary();
void CloseCombatSummary();
