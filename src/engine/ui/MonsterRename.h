#pragma once

#include <cstdint>
#include <string>

// The monster-name edit as the HUD shows it: the name being typed lives in the platform's hidden text
// field and is mirrored into the HUD's rename field.

// 9 characters in Japanese, Korean and Chinese (languages 6, 8, 9), 10 in every other language.
int32_t GetMaxMonsterNameLength();
int32_t GetMaxMonsterNameLength(int32_t language);

// The text of "monster_info.customizeName.tf_name"; nothing without a HUD.
void SetRenameText(const std::string& text);
std::string GetRenameText();

// Ends the edit: the keyboard goes and the rename field is hidden. There is no monster panel yet to
// take a confirmed name.
void FinishMonsterRename(bool cancel);
