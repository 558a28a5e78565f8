#pragma once

#include "engine/ui/MonsterStatRecords.h"

#include <cstdint>
#include <memory>
#include <string>

// The monster-name edit as the HUD shows it: the name being typed lives in the platform's hidden text
// field and is mirrored into the HUD's rename field; a confirmed name is filtered, stored on the zoom
// view's monster and shown on its panel.

// 9 characters in Japanese, Korean and Chinese (languages 6, 8, 9), 10 in every other language.
int32_t GetMaxMonsterNameLength();
int32_t GetMaxMonsterNameLength(int32_t language);
// UTF-8 characters, each told by its lead byte; a byte that cannot lead one counts as one.
int32_t CountUtf8Characters(const std::string& text);
// The first characters of the text, at most count of them.
std::string CutUtf8Characters(const std::string& text, int32_t count);

// The monster the zoom view shows, as the rename reaches it.
class RenamedMonster {
public:
    virtual ~RenamedMonster() = default;
    virtual MonsterFigures GetFigures() const = 0;
    virtual void SetCustomName(const std::string& name) = 0;
};

// What the rename needs of the game above it: the zoom view's monster (null without a gameplay
// state or a monster on display), and the offensive-word filter (without one a name is kept as
// typed).
struct MonsterRenameHooks {
    std::unique_ptr<RenamedMonster> (*zoomedMonster)() = nullptr;
    std::string (*censor)(const std::string& text) = nullptr;
};
void SetMonsterRenameHooks(const MonsterRenameHooks& hooks);

// The text of "monster_info.customizeName.tf_name"; nothing without a HUD.
void SetRenameText(const std::string& text);
std::string GetRenameText();

// Opens the keyboard on the zoomed monster's name (its species name while it has none of its own),
// cut to the language's limit. Without a zoomed monster nothing happens.
void StartMonsterRename();
// Ends the edit: the keyboard goes and the rename field is hidden; confirmed, the filtered text
// becomes the zoomed monster's name (empty: the species name again) and its panel is refreshed.
void FinishMonsterRename(bool cancel);
