// Seeds of the game's data readers: technique maps, shader packs and properties, world grids, item
// layouts, info files, settings, language files, performance configurations, checksum lists, dates,
// event records and the game database.
#include "SeedFolders.h"

#include "core/cipher/CipherKeys.h"
#include "core/cipher/EncipheredText.h"
#include "core/settings/SettingsText.h"
#include "sampledata/DataBin.h"
#include "sampledata/DataFile.h"
#include "sampledata/LangFile.h"
#include "sampledata/WorldBin.h"
#include "support/NestedText.h"
#include "support/SaveCipherText.h"
#include "twf/event/ByteStream.h"

#include <map>
#include <stdexcept>

namespace fuzzseeds {
namespace {

// Declares the maps and groups whose names each end in a number below the count.
std::string manyMapsAndGroups(int count) {
    // Groups start at 1 and maps at 0, so a count of 40000 gives 39999 groups and 40000 maps,
    // close to 1.6 billion pairs. No element holds a rule, so the input stays small next to the
    // table that a row per pair would need.
    std::string xml = "<LUMORATECHNIQUEMAPS>";
    for (int i = 1; i < count; ++i)
        xml += "<group id=\"g" + std::to_string(i) + "\"/>";
    for (int i = 0; i < count; ++i)
        xml += "<map id=\"m" + std::to_string(i) + "\"/>";
    return xml + "</LUMORATECHNIQUEMAPS>";
}

// The two seeds cover different ways of saying the same thing, and the regression covers sheer
// size.
void writeTechniqueMapSeeds(const SeedFolders& folders) {
    // The same rule block is reached from both sides: a group that holds a map by ref, and a map
    // that holds a group by ref. Both "far" and "FOG" are first declared empty and then appear
    // again with content, while "CLEAR" is only declared. One renderer is named by ref and the
    // other by a url with a leading "#".
    folders.seed(
        "technique_maps", "rules.xml",
        "<?xml version=\"1.0\"?><LUMORATECHNIQUEMAPS><group id=\"far\"/><map id=\"FOG\"/>"
        "<map id=\"CLEAR\"/><group id=\"far\"><map ref=\"FOG\"><renderer ref=\"rock\">"
        "<rule from=\"Plain\" to=\"Fog\"/></renderer></map></group>"
        "<map id=\"FOG\"><group ref=\"default\"><renderer url=\"#water\"><rule from=\"*\" to=\"Wave\"/>"
        "</renderer></group></map></LUMORATECHNIQUEMAPS>");
    // The near group inside FOG is empty, so the only rule sits under a map, group and renderer
    // that are all "*". This seed also names its base group with default_group, which rules.xml
    // leaves out.
    folders.seed("technique_maps", "wildcards.xml",
                 "<LUMORATECHNIQUEMAPS><default_group id=\"base\"/><group id=\"near\"/><map id=\"FOG\">"
                 "<group ref=\"near\"/></map><map id=\"*\"><group ref=\"*\"><renderer ref=\"*\">"
                 "<rule from=\"Plain\" to=\"Fog\"/></renderer></group></map></LUMORATECHNIQUEMAPS>");
    // 1.6 billion (map, group) pairs once took a row each.
    folders.regression("technique_maps", "forty-thousand-maps-and-groups", manyMapsAndGroups(40000));
}

void writeShaderSeeds(const SeedFolders& folders) {
    // This text goes before the NUL and is repeated at the end of the first two records' last
    // field, so the records can be compared with the leading configuration. The record "last"
    // leaves that field empty.
    const std::string config = "#define QUALITY 2^";
    // The NUL is added as a one-character string because inside a literal it would end the text
    // there. A full record has five semicolons; "no separators" has none and "short;1" has one.
    // Line ends are mixed on purpose (\r\n, \n\r and \n), and the last record has no line end at
    // all.
    folders.seed("shader_pack", "map",
                 config + std::string(1, '\0') +
                     "first;0;1;water.glsl.vert;;#define A^#define QUALITY 2^\r\n"
                     "second;1;0;water.glsl.frag;;#define A^#define QUALITY 2^\n\rno separators\nshort;1\n"
                     "last;1;1;sky.glsl.frag;;");
    // The leading NUL makes the configuration empty. Five semicolons are as many as a full record
    // has, so all six fields exist and are empty, and the input stops without a line end.
    folders.regression("shader_pack", "separators-only-without-a-line-end", std::string(1, '\0') + ";;;;;");
    // Both inner pairs of brackets close, but the outer one opened after the macro name does not,
    // so a search for the matching bracket runs to the end of the input.
    folders.regression("shader_properties", "invocation-never-closed",
                       "LUMORA_UNIFORM_PROPERTIES(colourSource, (tcuv1)(id 2)");
    // Properties come in two forms here: the macro with bracketed entries, and a suffix on the
    // uniform's name. colourSource has both with the same values, tcuv1 and id 2; shade has only
    // suffixes, three of them, each different.
    folders.seed("shader_properties", "uniforms.glsl",
                 "LUMORA_UNIFORM_PROPERTIES(colourSource, (tcuv1)(id 2))\nuniform vec4 shade;\n"
                 "colourSource_lumoraprops_tcuv1_id2\nshade_lumoraprops_id3_inst1\nshade_lumoraprops_semfoo\n"
                 "shade_lumoraprops_tcnope\n");
}

void writeItemSeeds(const SeedFolders& folders) {
    // Cells vary in what they leave out: one has no x, two have a negative x, and the colour
    // attributes are absent, empty, "0" or "1". The layout is 3 by 2, and both layers use it.
    folders.seed("item_layer", "hut.layer",
                 "<layout><description width=\"3\" height=\"2\"/><layers><layer name=\"ground\"><cells>"
                 "<cell x=\"0\" z=\"0\"/><cell x=\"-1\" z=\"1\" b=\"0\"/><cell z=\"1\"/></cells></layer>"
                 "<layer name=\"item\"><cells><cell x=\"1\" z=\"0\" r=\"\"/><cell x=\"-1\" z=\"1\" g=\"1\"/>"
                 "</cells></layer></layers></layout>");
    // The second fx has only a guid and the staticDecor has only an x, so the defaults for a
    // missing node and missing coordinates are used as well as the given values.
    folders.seed("item_info", "house.xml",
                 "<item><description guid=\"g2\" name=\"house\" type=\"item_habitat\"/>"
                 "<need class=\"food\" level=\"3\"/><effects><fx guid=\"smoke\" node=\"chimney\" x=\"1\" "
                 "y=\"2.5\" z=\"-3\"/><fx guid=\"glow\"/></effects><staticDecors><staticDecor guid=\"fence\" "
                 "x=\"4\"/></staticDecors><sounds itemStart=\"EVT_HOUSE_LOOP\" ko=\"EVT_KO\"/></item>");
    // Only the description is present, so every optional block that house.xml fills is absent
    // here.
    folders.seed("item_info", "bowl.xml",
                 "<item><description guid=\"g1\" name=\"bowl\" type=\"need_item\"/></item>");
    folders.seed("shop_item", "egg.xml",
                 "<shopItem><description subCategoryUID=\"eggs\" guid=\"egg_fire\"/><price><hardCurrency "
                 "value=\"25\"/></price><rewards><softCurrency value=\"3\"/><xp value=\"40\"/></rewards>"
                 "<items><item uid=\"monster_fire\"/></items><level player=\"4\"/><quitAfterBuy "
                 "quitAfterBuy=\"0\"/></shopItem>");
    folders.seed(
        "effect_info", "smoke.xml",
        "<fx><attributes loop=\"1\" duration=\"2.5\" scale=\"1.5\"/><sounds start=\"EVT_SMOKE\"/></fx>");
    folders.seed("decor_info", "fence.xml",
                 "<staticDecor><effects><fx guid=\"spark\" node=\"post\" x=\"1\" y=\"0\" z=\"2\"/></effects>"
                 "</staticDecor>");
    folders.seed(
        "battlefield_info", "beach.xml",
        "<battlefield><light type=\"directional\" r=\"1\" g=\"0.9\" b=\"0.8\" x=\"0\" y=\"-1\" z=\"0\"/>"
        "<fog start=\"10\" end=\"80\" r=\"0.5\" g=\"0.6\" b=\"0.7\"/><effects><fx guid=\"waves\" "
        "x=\"3\"/></effects><staticDecors><staticDecor guid=\"palm\" z=\"-2\"/></staticDecors>"
        "</battlefield>");
    // The evolution shares mention three stages, but stats are given for evo1 alone. The animation
    // entries also differ: some carry prob and group, another carries jump, projectile and impact
    // attributes instead.
    folders.seed(
        "monster_info", "drake.xml",
        "<character><skinnedMesh evolution12share=\"1\" evolution13share=\"0\" evolution23share=\"1\"/>"
        "<stats><evo1><hp value=\"10\"/><damage min=\"1\" max=\"2\"/><attackRate value=\"3\"/>"
        "<projectile guid=\"rock\"/></evo1></stats><sounds attack=\"EVT_BITE\"/><animations>"
        "<adultIdles><anim file=\"idle.bdae\" prob=\"60\" group=\"1\"/></adultIdles><attacks>"
        "<anim file=\"bite.bdae\" jumpDistance=\"short\" projectileID=\"rock\" impactID=\"dust\"/>"
        "</attacks><criticals><anim file=\"crit.bdae\" prob=\"40\"/></criticals></animations>"
        "</character>");
    // The last itemInstance has a position but no model, and the last staticDecor has a model but
    // no position, so each list ends with an incomplete entry after complete ones.
    folders.seed("island_layout", "island.xml",
                 "<island><itemInstances><itemInstance model=\"hut01\" x=\"3\" z=\"6\" rotation=\"90\"/>"
                 "<itemInstance model=\"castle\" x=\"1\" z=\"1\" rotation=\"0\"/><itemInstance x=\"1\"/>"
                 "</itemInstances><staticDecors><staticDecor model=\"rock01\" x=\"-19\" z=\"4\" "
                 "rotation=\"30\"/><staticDecor model=\"tower\"/></staticDecors></island>");
    // These are the eight targets seeded above. A reader that calls itself once per nested element
    // would need 50000 frames for this input. The file name can be the same for all of them
    // because each target has its own folder.
    for (const char* target : {"item_info", "effect_info", "decor_info", "battlefield_info", "monster_info",
                               "item_layer", "island_layout", "shop_item"})
        folders.regression(target, "fifty-thousand-deep", testsupport::nestedText(50000, "<a>", "</a>"));
}

void writeWorldSeeds(const SeedFolders& folders) {
    sampledata::WorldLayout layout;
    // The pair 4, 4 is both a nest and a ground entry, so the lists overlap. Negative first
    // coordinates appear in the ground and tiles lists.
    layout.nests = {{2, 2}, {4, 4}};
    layout.ground = {{4, 4}, {5, 4}, {-3, 7}};
    layout.tiles = {{-1, 5}, {-8, 5}, {7, 0}};
    folders.seed("world_grid", "island.bin", sampledata::FormatWorldBin(layout));
    // The whole input is one 32-bit count of 2147483647, the largest positive signed value, with
    // no nest after it. A reader that reserves room from the count before checking the bytes left
    // would ask for gigabytes.
    std::string huge;
    sampledata::PutU32(huge, 0x7FFFFFFF);
    folders.regression("world_grid", "claims-two-billion-nests", huge);
}

void writeLanguageSeeds(const SeedFolders& folders) {
    // TITLE is in both tables, and Menus also holds Title, which differs only in case. The values
    // differ, so a lookup shows which entry it picked.
    const std::vector<sampledata::LangTable> tables = {
        {"Common", {{"YES", "Yes"}, {"TITLE", "Isle"}}},
        {"Menus", {{"PLAY", "Play"}, {"Title", "first"}, {"TITLE", "second"}}}};
    std::string bytes, error;
    // A refused table stops the run by exception, so no seed is made from a failed format.
    if (!sampledata::FormatLangFile(tables, bytes, error)) throw std::runtime_error(error);
    folders.seed("lang_file", "text.lang", bytes);
    folders.regression("lang_file", "cut-inside-a-table", bytes.substr(0, bytes.size() / 2));
    std::string manyTables;
    // Read as unsigned this count is 4294967295, and read as signed it is -1, so it tests both a
    // huge loop bound and a negative one.
    sampledata::PutU32(manyTables, 0xFFFFFFFF);
    folders.regression("lang_file", "four-billion-tables", manyTables);
    folders.seed("offensive_words", "two-words", "grot\r\nmudbrain\n");
    // The explicit length of 6 counts the NUL and the line feed. Without it the string would end
    // after "gr" and the case would be lost.
    folders.regression("offensive_words", "a-nul-inside", std::string("gr\0ot\n", 6));
    folders.regression("offensive_words", "blank-lines-only", "\n \n\t\n\n");
}

void writeSettingsSeeds(const SeedFolders& folders) {
    // The last value contains an equals sign and a line feed, so it is not a plain word. The map
    // keeps its entries sorted by key (language, music, name), whatever order they are listed in
    // here.
    const std::map<std::string, std::string> entries = {
        {"music", "1"}, {"language", "0"}, {"name", "a=b\nc"}};
    const std::string text = FormatSettingsText(entries);
    folders.seed("settings", "plain.txt", text);
    // The same text goes to the same target in both forms, so the reader meets plain and
    // enciphered input with equal content. The cut below takes the first 7 bytes, which needs an
    // enciphered result at least that long.
    const std::vector<uint8_t> enciphered = EncipherText(text, SettingsKey());
    folders.seed("settings", "enciphered.bin", std::string(enciphered.begin(), enciphered.end()));
    folders.regression("settings", "enciphered-cut", std::string(enciphered.begin(), enciphered.begin() + 7));
}

void writeTextSeeds(const SeedFolders& folders) {
    // The first line is plain words with no comment mark, before any section. CFG_X_Y appears in
    // all three sections, and in IPAD2 it also has stray equals signs and a value past 32 bits.
    // One line ends in \r\n, and the file name value has a space inside and one at the end.
    folders.seed(
        "game_perf", "game_perf.cfg",
        "first line comment\n[GLOBAL]\nCFG_X_Y = 9\r\nPACK_ONE=alpha\n[IPAD2]\nCFG_GRAPHICS_SCALE = 0.75\n"
        "CFG_FILES_NAME = big file \n==CFG_X_Y==3\nCFG_X_Y=99999999999\n[IPOD]\nCFG_X_Y = 1\n");
    folders.seed("checksum_list", "plain.txt", "data.bin\nconstants/constants.xml\n");
    // Unlike plain.txt, each line has a second field: a normal number, a negative one and a word
    // that is no number.
    folders.seed("checksum_list", "dynamic.txt", "data.bin 123456789\nsave.dat -5\nbad x\n");
    folders.regression("checksum_list", "checksum-past-32-bits", "data.bin 99999999999\n");
    // The equals signs form one line of 100000 characters with no line end. Code that rescans the
    // rest of the line at each separator would take about five billion steps.
    folders.regression("game_perf", "one-line-of-separators", "[GLOBAL]\n" + std::string(100000, '='));
    folders.seed("date_parser", "full", "2026-12-18 10:48:56");
    // 2024 is a leap year, so 29 February is valid, and the time is the last second of that day
    // plus a fraction.
    folders.seed("date_parser", "fraction", "2024-02-29 23:59:59.125");
    folders.seed("date_parser", "date-only", "2026-12-18");
    // The day, hour, minute and second are each too large, while the year and month are valid and
    // the digit layout is the normal one. Only range checks can tell this text from a good date.
    folders.seed("date_parser", "out-of-range", "2026-02-30 25:61:61");
    folders.regression("date_parser", "past-the-years", "99999-01-01 00:00:00");
}

void writeRecordSeeds(const SeedFolders& folders) {
    constexpr uint16_t kOrientation = 100;
    constexpr uint16_t kSystem = 101;
    // Each record is a 16-bit type, a 16-bit zero and a 32-bit 3, which makes 8 bytes, and 16 for
    // both. The cut at 6 bytes therefore ends halfway through the first record's 32-bit field.
    twf::ByteStream records;
    for (uint16_t type : {kOrientation, kSystem}) {
        records.writeU16(type);
        records.writeU16(0);
        records.writeU32(3);
    }
    const std::string codes(records.bytes().begin(), records.bytes().end());
    folders.seed("event_records", "codes", codes);
    folders.regression("event_records", "cut-inside-a-code", codes.substr(0, 6));

    const std::vector<sampledata::PackRecord> packs = {
        {"island", 1, 0}, {"extras", 0, 0}, {"texts_asia", 0, 1}};
    const std::string dataBin = sampledata::FormatDataBin(packs);
    folders.seed("data_bin", "packs", dataBin);
    folders.regression("data_bin", "cut-inside-a-name", dataBin.substr(0, 14));
    // The records refer to each other by name: the item names SUB, SUB names CAT, and the lottery
    // gift names ITEM. Renaming one without the others breaks those links in the seed.
    sampledata::ShopSource shop;
    shop.categories.push_back({"CAT", "KEY", true, false, true, 1});
    shop.subcategories.push_back({"SUB", "LABEL", "CAT"});
    shop.items.push_back({"ITEM", "NAME", "CONTENT", "SUB", 1, 10, 0, 5, 2, 1, 7, 3, "PACK"});
    shop.gifts.push_back({"GIFT", 50.0f, 1});
    shop.lotteryGifts.push_back({"Gift", "ITEM", {{10.0f, 20.0f, 30.0f}}});
    shop.landPrices.push_back({500, 5});
    const std::string shopBin = sampledata::FormatDataBin(packs, {}, {}, {}, shop);
    folders.seed("data_bin", "shop-gifts-lottery", shopBin);
    // The input ends in "NA", halfway through the item's second string. The cut is found by
    // searching for the text, so a new name for the item must be changed here too.
    folders.regression("data_bin", "cut-inside-an-item", shopBin.substr(0, shopBin.find("NAME") + 2));
    // Goals, shop and tables are the fourth, fifth and sixth arguments of FormatDataBin, and an
    // empty pair of braces leaves one out. Each seed in this function therefore fills one of them
    // at a time.
    sampledata::TableSource tables;
    MonsterValuesRecord monster;
    monster.id = "MONSTER";
    tables.monsters.push_back(monster);
    tables.powerups.push_back({"POWERUP", 3, 1, 1, "hp", 1.0f, "hp", 5.0f, "fx", "EVT", 30.0f, 0});
    tables.elementTables.push_back(ElementTableRecord{});
    tables.levels = {{0, 0, 0, 1.0f, 0.0f, 0.0f}, {500, 10, 1, 1.0f, 0.0f, 0.0f}};
    tables.unlocks.push_back({1, "ISLAND", "PACK", 2});
    tables.strings.emplace_back("KEY", "VALUE");
    const std::string tableBin = sampledata::FormatDataBin(packs, {}, {}, {}, {}, tables);
    folders.seed("data_bin", "tables", tableBin);
    // The cut counts 100 bytes from the start of the POWERUP name, so it moves with anything
    // written before that name but depends on the sizes of what follows it.
    folders.regression("data_bin", "cut-inside-an-element",
                       tableBin.substr(0, tableBin.find("POWERUP") + 100));
    // The numbers agree with each other: a previous price of 100 with a rebate of 20 gives the
    // price of 80. The promo lists items 4 and 12, but only 4 is in the items block, so one listed
    // id has no item.
    const std::string cache = "<offline><items><item><item_id>4</item_id><price_value>80</price_value>"
                              "<previous_price_value>100</previous_price_value></item></items><promos><promo>"
                              "<promo_id>1</promo_id><promo_start>2026-05-01 00:00:00</promo_start>"
                              "<expiration>2026-05-04 00:00:00</expiration><rebate>20</rebate>"
                              "<items_list>[4][12]</items_list></promo></promos></offline>";
    folders.seed("offline_cache", "items-and-promos", cache);
    folders.regression("offline_cache", "cut-inside-a-promo", cache.substr(0, cache.find("<rebate>")));
    // Deeper than the refresher's 64 KiB stack takes, enciphered as the game stores it.
    folders.regression("offline_cache", "items-300-deep",
                       testsupport::EncipherSaveText("<offline><items>" +
                                                     testsupport::nestedText(300, "<item>", "</item>") +
                                                     "</items></offline>"));
    // The promo is complete up to its list, so the reader gets as far as the brackets. There,
    // three open and none closes, and the last one is followed by a minus sign without digits.
    folders.regression(
        "offline_cache", "unclosed-brackets",
        "<o><promos><promo><promo_id>1</promo_id><promo_start>2026-05-01 00:00:00</promo_start>"
        "<expiration>2026-05-04 00:00:00</expiration><rebate>5</rebate>"
        "<items_list>[4[[-</items_list></promo></promos></o>");

    sampledata::GoalsSource goals;
    goals.goals.push_back({"GOAL_1",
                           "G1",
                           1,
                           7,
                           "goal.tga",
                           {{{"GoalStart_Recover", "2", "", ""}, 5, 1, "HELP"}},
                           40,
                           20,
                           "icon",
                           1});
    // The dialog commands are spelled in capitals in two places and as "Closedialog" in the third,
    // so matching of command names meets both spellings.
    goals.steps.push_back({"STEP",
                           "TEXT",
                           {{"OPENDIALOG", "", "", ""}},
                           {"Closedialog", "", "", ""},
                           {{"CLOSEDIALOG", "", "", ""}}});
    sampledata::AchievementSource achievement;
    achievement.key = "ACH";
    // This is the same requirement name that the goal's task uses, and the three tiers raise its
    // first argument from 2 to 4 to 8.
    achievement.requirement = "GoalStart_Recover";
    achievement.tiers = {{{"2", "", "", 1, 0}, {"4", "", "", 2, 0}, {"8", "", "", 3, 1}}};
    goals.achievements.push_back(achievement);
    const std::string goalBin = sampledata::FormatDataBin({}, {}, {}, goals);
    folders.seed("goal_records", "goal-step-achievement", goalBin);
    folders.regression("goal_records", "cut-inside-a-task", goalBin.substr(0, 40));
    // A step whose start command count claims more commands than the record holds.
    std::string huge = goalBin;
    // The first 4 skips the letters of STEP, and the 8 covers the four letters of TEXT and the
    // four bytes before them. Changing the length of either string in the step above means
    // changing this sum.
    const size_t stepAt = huge.find("STEP") + 4 + 8; // past the name and the text key
    // In little-endian order these bytes are 0x7FFFFFFF, or 2147483647, in place of the real count
    // of one. Four bytes replace four, so everything after them stays where it was.
    if (stepAt < huge.size()) huge.replace(stepAt, 4, std::string("\xff\xff\xff\x7f", 4));
    folders.regression("goal_records", "huge-command-count", huge);
}

} // namespace

// The eight writers share nothing but the folders and write to different targets, so their order
// does not matter. An exception from one of them skips the rest.
void writeGameSeeds(const SeedFolders& folders) {
    writeTechniqueMapSeeds(folders);
    writeShaderSeeds(folders);
    writeItemSeeds(folders);
    writeWorldSeeds(folders);
    writeLanguageSeeds(folders);
    writeSettingsSeeds(folders);
    writeTextSeeds(folders);
    writeRecordSeeds(folders);
}

} // namespace fuzzseeds
