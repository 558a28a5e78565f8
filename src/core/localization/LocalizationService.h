#pragma once

#include "core/localization/Languages.h"
#include "core/localization/TextTable.h"

#include "lumora/core/IReferenceCounted.h"
#include "lumora/io/IFileSystem.h"
#include "twf/event/CoreEvent.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace twf {
class EventManager;
}

class LocalizationService;

// Sent at once after a language was loaded; the service is held while the event is delivered.
struct LocalizationChangedEvent : twf::CoreEvent {
    static constexpr const char* kName = "core::services::LocalizationChangedEvent";

    int32_t language;
    LocalizationService* service;

    // The event's type number in the manager, registered on first use.
    static int32_t GetType(twf::EventManager& events);
};

// What the game does around a language change. Without a host the service loads every language and
// only sends the event.
class LocalizationHost {
public:
    virtual ~LocalizationHost() = default;
    // False when the language needs a pack that is not installed (the download is then queued).
    virtual bool IsLanguageAvailable(int32_t language) = 0;
    // Asks the player for the missing language pack once loading has finished.
    virtual void ShowLanguagePackPrompt() = 0;
    // Before the new texts replace the old: no glyph of the old language may survive.
    virtual void FlushGlyphCaches() = 0;
    // Keeps the new language in the options record.
    virtual void StoreLanguage(int32_t language) = 0;
    // After the change event: the HUD takes its texts again.
    virtual void RefreshHudStrings() = 0;
};

// The texts of the current language, looked up by string id (table << 16 | entry), by table index
// and key, or by table name and key. Language files are "texts/text.<code>.lang", read through the
// engine's file system into new tables that replace the current ones only once the whole file was
// read: a missing or short file keeps the current language. Made with new and held by counted
// references (the change event holds one while it is delivered).
class LocalizationService : public virtual lumora::IReferenceCounted {
public:
    // Events go to the given manager, or to the application's when none is given.
    explicit LocalizationService(twf::EventManager* events = nullptr);
    ~LocalizationService() override;

    void SetHost(LocalizationHost* host) { host_ = host; }
    // Holds a counted reference to the file system, releasing the previous one.
    void SetFileSystem(const boost::intrusive_ptr<lumora::io::IFileSystem>& fileSystem);

    // True when the language is now the current one.
    bool LoadLanguage(int32_t language);
    // Once per run: loads the language matching the platform's first preferred language. True when
    // none matched (the language menu must be shown), false when one was loaded; true on later calls.
    bool ChooseLanguageFromPlatform();

    std::string GetString(uint32_t stringId) const;
    std::string GetStringByKey(int32_t table, const std::string& key) const;
    // The first table of that name ignoring case; a "str_" prefix is ignored; -1 when none.
    int32_t FindTable(const std::string& name) const;
    std::string GetStringByTableName(const std::string& table, const std::string& key) const;
    int32_t GetTableCount() const { return int32_t(tables_.size()); }

    // The language whose texts are loaded; 10 before the first load.
    int32_t GetCurrentLanguage() const { return language_; }
    static int32_t GetLanguageIndexByName(const std::string& name);
    // The portal's number of the language; 0 outside 1 to 9.
    static int32_t GetPortalLanguageIndex(int32_t language);

    // The value grouped as the current language does; the text lives in one static buffer that the
    // next call overwrites.
    const char* FormatNumber(int64_t value, bool html) const;

    // Drops the tables and the file system.
    void Unload();

private:
    using TableList = std::vector<std::unique_ptr<TextTable>>;

    bool ReadLanguageFile(int32_t language, TableList& tables) const;
    void SendChangedEvent();
    const TextTable* Table(int32_t index) const;

    twf::EventManager* events_;
    LocalizationHost* host_ = nullptr;
    boost::intrusive_ptr<lumora::io::IFileSystem> fileSystem_;
    TableList tables_;
    int32_t language_ = LANGUAGE_COUNT;
    bool platformLanguageApplied_ = false;
};
