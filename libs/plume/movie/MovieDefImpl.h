/*
 * Holds what a whole SWF file loads into: dictionaries of characters and bitmaps, tag lists by
 * frame, exports, imports and file-wide values such as size and frame rate. The tag loaders fill
 * it through the add and export methods, and sprite definitions pass their own dictionary
 * questions on to it. The frame count and the number of frames loaded so far live in the base
 * class, so the frame-indexed lists here have to agree with those counters.
 */
#pragma once

#include "plume/base/Array.h"
#include "plume/base/Hash.h"
#include "plume/base/HashFunctors.h"
#include "plume/base/Rect.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/String.h"
#include "plume/movie/MovieDefinition.h"

#include <cstdint>

namespace plume {

class File;
class Root;

// The loaded content of one SWF file, read whole by `read` and then shared. Class ids 12, 13 and 14.
class MovieDefImpl : public MovieDefinitionSub {
public:
    // The fields match the arguments of `addImport`, which the import loader calls once per
    // symbol: a tag that imports three symbols makes three calls with the same url.
    struct ImportInfo {
        String url;
        // Character ids are read as unsigned 16-bit numbers, so -1 can't clash with a real one.
        int32_t characterId = -1;
        String symbol;
    };

    MovieDefImpl(Player* player, int createBitmaps, int createFontShapes, const char* url);
    ~MovieDefImpl() override;

    // Reads the movie from `file`, which it takes over and closes.
    void read(File* file);
    // A new Root of the Player for this movie. The root clip comes with the movie clips; until then the
    // Root has none.
    Root* createMovieInstance();
    Root* createInstance() { return createMovieInstance(); }

    bool is(int classId) const override;
    int getVersion() const override { return version_; }
    float getWidthPixels() const override;
    float getHeightPixels() const override;
    float getFrameRate() const override { return frameRate_; }
    // Sprites of this movie ask it for the rate instead of keeping a copy, so a change here
    // reaches them too.
    void setFrameRate(float rate) { frameRate_ = rate; }
    void visitImportedMovies(ImportVisitor* visitor) override;
    int getBitmapInfoCount() const override { return bitmapInfos_.size(); }
    BitmapInfo* getBitmapInfo(int index) const override;
    const FrameList* getPlaylist(int frame) const override;
    const FrameList* getInitActions(int frame) const override;
    CharacterDef* getExportedResource(const String& name) override;
    CharacterDef* getCharacterDef(int id) override;
    bool getLabeledFrame(const StringI& label, int* frame) override;
    void getNamedFrames(std::vector<NamedFrame>* out) override { sortNamedFrames(namedFrames_, out); }
    const String* getFrameLabel(int frame) override { return labelAtOrBefore(namedFrames_, frame); }
    void addSymbolClass(int id, const String& className) override { symbolClasses_.set(id, className); }
    void addScene(int frame, const String& name) override { scenes_.set(frame, name); }
    void addFrameLabel(int frame, const String& label) override { frameLabels_.set(frame, label); }
    void addCharacter(int id, CharacterDef* definition) override;
    void addExecuteTag(ExecuteTag* tag) override;
    void addInitAction(int spriteId, ExecuteTag* tag) override;
    bool hasInitActions() const override { return hasInitActions_; }
    void addFrameName(const char* name) override;
    BitmapCharacter* getBitmapCharacter(int id) override;
    void addBitmapCharacter(int id, BitmapCharacter* bitmap) override;
    void exportResource(const String& name, CharacterDef* definition) override;
    void addImport(const String& url, int id, const String& name) override;
    void addBitmapInfo(BitmapInfo* bitmap) override;
    int getCreateBitmaps() const override { return createBitmaps_; }
    int getCreateFontShapes() const override { return createFontShapes_; }

    // The movie definition whose symbol class is exactly `className`, with its character id; null when
    // the class names no sprite.
    MovieDefinition* getMovieDefinition(const String& className, int* id);

    const Rect& getFrameRect() const { return frame_; }
    uint32_t getFileBytes() const { return fileEnd_; }
    uint32_t getLoadedBytes() const { return loadedBytes_; }
    const String& getURL() const { return url_; }
    int getSerial() const { return serial_; }
    uint8_t* debugId() { return debugId_; }
    const hash<int, String>& getSymbolClasses() const { return symbolClasses_; }
    const hash<int, String>& getScenes() const { return scenes_; }
    const hash<int, String>& getFrameLabels() const { return frameLabels_; }
    const array<ImportInfo>& getImports() const { return imports_; }

    // The debug id loader writes this many bytes straight through `debugId()`, so the array behind
    // that pointer must never be shorter.
    static constexpr int kDebugIdBytes = 16;

private:
    void readTags(class Stream* in);
    void deleteTags();

    // The counted references here and in `bitmaps_` keep definitions alive while the getters hand
    // out bare pointers.
    hash<int, smart_ptr<CharacterDef>> characters_;
    hash<int, smart_ptr<BitmapCharacter>> bitmaps_;
    // A FrameList holds bare ExecuteTag pointers, so emptying or resizing this array frees no tag;
    // the tags have to be deleted one by one.
    array<FrameList> playlist_;
    array<FrameList> initActions_;
    // Maps a label to its 0-based frame. The key is a pointer to the text, so that string must
    // outlive the entry.
    NamedFrameTable namedFrames_;
    hash<StringI, smart_ptr<CharacterDef>, stringi_hash_functor> exports_;
    array<ImportInfo> imports_;
    array<smart_ptr<BitmapInfo>> bitmapInfos_;
    // This field and the next have no default value, so the constructor must set both.
    int32_t createBitmaps_;
    int32_t createFontShapes_;
    Rect frame_;
    float frameRate_ = 30.0f;
    int32_t version_ = 0;
    uint32_t loadedBytes_ = 0;
    uint32_t fileEnd_ = 0;
    bool hasInitActions_ = false;
    int32_t serial_ = 0;
    uint8_t debugId_[kDebugIdBytes] = {};
    String url_;
    hash<int, String> symbolClasses_;
    hash<int, String> scenes_;
    // These labels come from the scene tag and stay apart from `namedFrames_`. `getNamedFrames`
    // and `getFrameLabel` read that other table, so a label stored just here is not found by them.
    hash<int, String> frameLabels_;
};

} // namespace plume
