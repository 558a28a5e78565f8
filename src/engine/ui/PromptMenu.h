#pragma once

// Closes the menu "menu_prompt".
void ClosePromptMenu();
