#pragma once

#include "plume/base/Array.h"
#include "plume/base/Hash.h"
#include "plume/base/HashFunctors.h"
#include "plume/base/SmartPtr.h"
#include "plume/display/CharacterDef.h"

#include <vector>

namespace plume {

class BitmapCharacter;
class BitmapInfo;
class abc_def;
struct CxForm;
class ExecuteTag;
struct Matrix;
class String;
class StringI;

// What the tag loaders build into and the clips play from: a movie's or a sprite's timeline and the
// dictionaries it reaches. Class id 13.
class MovieDefinition : public CharacterDef {
public:
    using FrameList = array<ExecuteTag*>;

    class ImportVisitor {
    public:
        virtual ~ImportVisitor() = default;
        virtual void visit(const String& url) = 0;
    };

    // A label of the timeline and the frame it names.
    struct NamedFrame {
        int frame;
        const String* name;
    };
    using NamedFrameTable = hash<StringIPointer, int, string_pointer_hash_functor>;

    explicit MovieDefinition(Player* player) : CharacterDef(player) {}

    bool is(int classId) const override;

    virtual int getVersion() const = 0;
    virtual float getWidthPixels() const = 0;
    virtual float getHeightPixels() const = 0;
    virtual int getFrameCount() const = 0;
    virtual float getFrameRate() const = 0;
    virtual void visitImportedMovies(ImportVisitor* visitor) {}
    virtual int getBitmapInfoCount() const { return 0; }
    virtual BitmapInfo* getBitmapInfo(int index) const { return nullptr; }
    // The control tags of a frame; null outside the frames.
    virtual const FrameList* getPlaylist(int frame) const = 0;
    virtual const FrameList* getInitActions(int frame) const { return nullptr; }
    virtual CharacterDef* getExportedResource(const String& name) = 0;
    virtual CharacterDef* getCharacterDef(int id) = 0;
    virtual bool getLabeledFrame(const StringI& label, int* frame) = 0;
    // The labels in frame order (labels of one frame by name).
    virtual void getNamedFrames(std::vector<NamedFrame>* out) { out->clear(); }
    // The label of the last labelled frame at or before the frame (0-based); null when there is none.
    virtual const String* getFrameLabel(int frame) { return nullptr; }
    virtual void addSymbolClass(int id, const String& className) {}
    virtual void addScene(int frame, const String& name) {}
    virtual void addFrameLabel(int frame, const String& label) {}
    virtual void addCharacter(int id, CharacterDef* definition) = 0;
    // Takes the tag over.
    virtual void addExecuteTag(ExecuteTag* tag) = 0;
    virtual void addInitAction(int spriteId, ExecuteTag* tag) = 0;
    virtual bool hasInitActions() const { return false; }
    virtual void addFrameName(const char* name) = 0;
    virtual BitmapCharacter* getBitmapCharacter(int id) = 0;
    virtual void addBitmapCharacter(int id, BitmapCharacter* bitmap) = 0;
    virtual void exportResource(const String& name, CharacterDef* definition) = 0;
    virtual void addImport(const String& url, int id, const String& name) {}
    virtual void addBitmapInfo(BitmapInfo* bitmap) {}
    // 0: decode bitmaps; otherwise make placeholders.
    virtual int getCreateBitmaps() const { return 0; }
    virtual int getCreateFontShapes() const { return 0; }
    virtual bool isMultiThread() const { return false; }

protected:
    static void sortNamedFrames(NamedFrameTable& table, std::vector<NamedFrame>* out);
    // The name of the last named frame at or before the frame; null when none is.
    static const String* labelAtOrBefore(NamedFrameTable& names, int frame);
};

// What movies and sprites share: the frame counts, the stop flag, the FileAttributes flags, the stream
// sound's state and the matrix and colour transform last placed at each depth while loading.
class MovieDefinitionSub : public MovieDefinition {
public:
    explicit MovieDefinitionSub(Player* player);
    ~MovieDefinitionSub() override;

    int getFrameCount() const override { return frameCount_; }
    int getLoadingFrame() const { return loadedFrames_; }
    void addLoadedFrame() { ++loadedFrames_; }
    bool isStopped() const { return stopped_; }
    void stop() { stopped_ = true; }

    const CxForm* getDepthCxForm(int depth) const;
    const Matrix* getDepthMatrix(int depth) const;
    void setDepthCxForm(int depth, const CxForm* cxform) { depthCxForms_.set(depth, cxform); }
    void setDepthMatrix(int depth, const Matrix* matrix) { depthMatrices_.set(depth, matrix); }

    void setFileAttributes(bool hasMetadata, bool as3);
    bool isAS3() const { return as3_; }
    bool hasMetadata() const { return hasMetadata_; }

    // Whether a control tag still has a frame to go into; logs the first one that has none.
    bool acceptsControlTag();

    // Every ActionScript 3 block the movie holds, in tag order: their classes point into them.
    void addABC(const String& name, abc_def* block);
    const array<smart_ptr<abc_def>>& getABCBlocks() const { return abcBlocks_; }

    int32_t streamSoundHandle = -1;
    int32_t streamSoundFormat = 0;
    int32_t streamSoundStartFrame = -1;

protected:
    int32_t frameCount_ = 0;
    int32_t loadedFrames_ = 0;

private:
    hash<int, const CxForm*> depthCxForms_;
    hash<int, const Matrix*> depthMatrices_;
    bool hasMetadata_ = false;
    bool as3_ = false;
    bool metadataCopy_ = false;
    bool stopped_ = false;
    bool droppedLogged_ = false;
    array<smart_ptr<abc_def>> abcBlocks_;
};

} // namespace plume
