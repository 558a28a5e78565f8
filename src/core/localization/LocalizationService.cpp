/*
 * Loads one language's text tables at a time and answers look-ups by string id, by table index and
 * key, or by table name and key. A load reads the file into a separate list, swaps that list in,
 * records the language and only then sends the change event, so listeners that ask back already
 * get the new texts. A look-up that finds no table or entry gives an empty string. A file system
 * must be set before a load, because reading fails without one.
 */
#include "core/localization/LocalizationService.h"

#include "core/memory/GameNew.h"
#include "lumora/core/ILogger.h"
#include "lumora/core/LittleEndian.h"
#include "lumora/core/Printer.h"
#include "platform/locale/Locale.h"
#include "twf/app/App.h"
#include "twf/event/EventManager.h"

#include <cstdio>
#include <cstring>

namespace {

// Splits a string id into table and entry: 65692 is 1 * 65536 + 156, so table 1, entry 156. It
// also bounds a table's entry count, since a larger table would have ids that run into the next
// one.
constexpr uint32_t kEntriesPerTable = 65536;
constexpr char kTablePrefix[] = "str_";

int32_t registeredEventType = 0;

// Folds only ASCII A to Z, so the bytes of other letters must match exactly. The size test comes
// first and keeps b[i] in range.
bool equalIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

} // namespace

int32_t LocalizationChangedEvent::GetType(twf::EventManager& events) {
    return events.registerEventType(registeredEventType, kName, int32_t(sizeof(LocalizationChangedEvent)));
}

LocalizationService::LocalizationService(twf::EventManager* events) : events_(events) {}

LocalizationService::~LocalizationService() = default;

void LocalizationService::SetFileSystem(const boost::intrusive_ptr<lumora::io::IFileSystem>& fileSystem) {
    fileSystem_ = fileSystem;
}

// The file holds the headers of all tables first and then their bodies in the same order, hence
// the two loops over one stream. A false return can leave `tables` partly filled, so callers pass
// a list they can throw away.
bool LocalizationService::ReadLanguageFile(int32_t language, TableList& tables) const {
    const LanguageInfo* info = FindLanguage(language);
    if (!info || !fileSystem_) return false;
    char path[512];
    std::snprintf(path, sizeof(path), "texts/text.%s.lang", info->fileCode);
    const lumora::io::ReadFilePtr file = fileSystem_->createAndOpenFile(path);
    if (!file) return false;

    uint8_t word[4];
    if (!ReadExactly(*file, word, 4)) return false;
    const uint32_t tableCount = lumora::core::readLE32(word);
    for (uint32_t index = 0; index < tableCount; ++index) {
        uint8_t lengthBytes[2];
        if (!ReadExactly(*file, word, 4) || !ReadExactly(*file, lengthBytes, 2)) return false;
        const uint32_t count = lumora::core::readLE32(word);
        // The length is signed: bytes FF FF read as -1. Clamping to 0 only lets the string be
        // built; the test below then refuses the file.
        const int16_t nameLength = int16_t(lumora::core::readLE16(lengthBytes));
        std::string name(size_t(std::max<int16_t>(nameLength, 0)), '\0');
        if (nameLength < 0 || count > kEntriesPerTable ||
            !ReadExactly(*file, name.data(), uint32_t(name.size())))
            return false;
        tables.emplace_back(GAME_NEW TextTable(index, int32_t(count), name));
    }
    for (const std::unique_ptr<TextTable>& table : tables)
        if (!table->Load(*file, language)) return false;
    return true;
}

bool LocalizationService::LoadLanguage(int32_t language) {
    if (host_ && !host_->IsLanguageAvailable(language)) {
        host_->ShowLanguagePackPrompt();
        return false;
    }
    TableList loaded;
    if (!ReadLanguageFile(language, loaded)) {
        lumora::os::Printer::logf(lumora::ELL_ERROR,
                                  "Text file of language %d cannot be read; keeping language %d", language,
                                  language_);
        return false;
    }
    if (host_) host_->FlushGlyphCaches();
    // From here `loaded` owns the old tables, which are freed on return, after the event and the
    // HUD refresh.
    tables_.swap(loaded);
    // Must precede SendChangedEvent, which copies language_ into the event.
    language_ = language;
    if (host_) host_->StoreLanguage(language);
    SendChangedEvent();
    if (host_) host_->RefreshHudStrings();
    return true;
}

void LocalizationService::SendChangedEvent() {
    twf::EventManager* events = events_;
    if (!events && twf::App::getInstance()) events = &twf::App::getInstance()->getEventManager();
    if (!events) return;
    LocalizationChangedEvent event{};
    event.type = uint16_t(LocalizationChangedEvent::GetType(*events));
    event.flags = 0;
    event.language = language_;
    event.service = this;
    // The event carries a plain pointer, so this reference covers a listener that lets go of its
    // own during delivery.
    const boost::intrusive_ptr<LocalizationService> held(this);
    events->sendEvent(event);
}

bool LocalizationService::ChooseLanguageFromPlatform() {
    if (platformLanguageApplied_) return true;
    // Set before the look-up, so later calls return at once whatever came of this one.
    platformLanguageApplied_ = true;
    const std::vector<std::string> preferred = platform::preferredLanguages();
    const int32_t language =
        preferred.empty() ? LANGUAGE_COUNT : LanguageIndexByPlatformCode(preferred.front());
    if (language == LANGUAGE_COUNT) return true;
    LoadLanguage(language);
    return false;
}

const TextTable* LocalizationService::Table(int32_t index) const {
    return index >= 0 && size_t(index) < tables_.size() ? tables_[size_t(index)].get() : nullptr;
}

std::string LocalizationService::GetString(uint32_t stringId) const {
    // The quotient is at most 65535, so the cast cannot make it negative.
    const TextTable* table = Table(int32_t(stringId / kEntriesPerTable));
    return table ? table->GetText(int32_t(stringId % kEntriesPerTable)) : "";
}

std::string LocalizationService::GetStringByKey(int32_t table, const std::string& key) const {
    const TextTable* found = Table(table);
    return found ? found->Find(key) : "";
}

int32_t LocalizationService::FindTable(const std::string& name) const {
    // The prefix is matched with its case, the rest of the name without: "str_Menus" finds a table
    // named "MENUS", while "STR_Menus" is compared whole.
    const bool prefixed = name.compare(0, std::strlen(kTablePrefix), kTablePrefix) == 0;
    const std::string bare = prefixed ? name.substr(std::strlen(kTablePrefix)) : name;
    for (const std::unique_ptr<TextTable>& table : tables_)
        if (equalIgnoringCase(table->GetName(), bare)) return int32_t(table->GetIndex());
    return -1;
}

std::string LocalizationService::GetStringByTableName(const std::string& table,
                                                      const std::string& key) const {
    // An unknown table name passes on as -1, which Table answers with null, so the result is an
    // empty string.
    return GetStringByKey(FindTable(table), key);
}

int32_t LocalizationService::GetLanguageIndexByName(const std::string& name) {
    return LanguageIndexByName(name);
}

int32_t LocalizationService::GetPortalLanguageIndex(int32_t language) {
    const LanguageInfo* info = language >= 1 ? FindLanguage(language) : nullptr;
    return info ? info->portalNumber : 0;
}

const char* LocalizationService::FormatNumber(int64_t value, bool html) const {
    static char buffer[64];
    // Copied into storage that outlives the call, and cut to 63 characters if longer.
    std::snprintf(buffer, sizeof(buffer), "%s", GroupDigits(value, language_, html).c_str());
    return buffer;
}

// language_ keeps its value, so GetCurrentLanguage answers as before while look-ups come back
// empty. Another load needs SetFileSystem first.
void LocalizationService::Unload() {
    tables_.clear();
    fileSystem_.reset();
}
