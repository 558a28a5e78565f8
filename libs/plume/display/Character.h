#pragma once

#include "plume/base/CxForm.h"
#include "plume/base/Matrix.h"
#include "plume/base/String.h"
#include "plume/base/WeakPtr.h"
#include "plume/render/Effect.h"
#include "plume/script/ASEventDispatcher.h"

#include <cstdint>
#include <memory>

namespace plume {

class ActionBuffer;
class ASEnvironment;
class Character;
class CharacterDef;
class ExecuteTag;
class MovieDefinition;
class RenderCache;
struct Box3;
struct Color;
struct Point;
struct Transform;
struct Rect;
struct swf_event;

// What a display callback is given: the character and its world transforms at call time.
struct RenderState {
    Character* character;
    Matrix worldMatrix;
    CxForm worldCxForm;
};

// A display object: its place under a parent, the matrix, colour transform and effect in force (shared
// with the tag that placed it until something writes its own), their world forms cached with dirty
// flags, and the standard properties scripts see. The operations only a subclass gives meaning answer
// their defaults here.
class Character : public ASEventDispatcher {
public:
    using DisplayCallback = void (*)(RenderState& state, void* userData);

    enum PlayState { PLAYING = 0, STOPPED = 1 };

    // Per instance, made on the first write of a value the placing tag shares.
    struct TransformBlock {
        CxForm cxform;
        Matrix matrix;
        Effect effect;
        String name;
        bool has3DTransform = false;
        bool cameraDistanceSort = false;
        bool reflectionOn = false;
        float reflectionDistance = 0;
        float reflectionAlpha = 1.0f;
        float z = 0;
        float xRotation = 0;
        float yRotation = 0;
        float cameraDistance = 0; // the sort key of a camera-distance sort
        DisplayCallback displayCallback = nullptr;
        void* userData = nullptr;
    };

    // What startDrag asked for: the dragged character, the offset it keeps from the mouse once known,
    // and the rectangle of the parent's coordinates it stays in.
    struct DragState {
        weak_ptr<Character> character;
        bool offsetKnown = false;
        bool lockCenter = false;
        bool hasBounds = false;
        float xMin = 0, yMin = 0, xMax = 1, yMax = 1;
        float offsetX = 0, offsetY = 0;
    };

    Character(Player* player, Character* parent, int id, int classId);
    ~Character() override;

    bool is(int classId) const override;
    bool setStandardMember(int id, const ASValue& value) override;
    bool getStandardMember(int id, ASValue* out) override;
    // Then climbs to the parents while the event bubbles.
    void dispatchEvent(ASEvent* event) override;

    // The parent while it lives; a dead link is cleared.
    Character* getParent() const { return parent_.get(); }
    // A script's addChild moves a character between containers.
    void setParent(Character* parent) { parent_ = parent; }
    int getId() const { return id_; }
    int getDepth() const { return depth_; }
    void setDepth(int depth) { depth_ = uint16_t(depth); }
    bool getVisible() const { return visible_; }
    void setVisible(bool visible);
    bool needsAdvance() const { return advancePending_; }
    bool getMouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }
    void setNeedsAdvance() { advancePending_ = true; }
    bool isInvalid() const { return invalid_; }
    void clearInvalid() { invalid_ = false; }
    const String& getName() const { return *name_; }
    // A mask clips the siblings above it up to this depth; 0 for no mask.
    int getClipDepth() const { return clipDepth_; }
    void setClipDepth(int depth) { clipDepth_ = uint16_t(depth); }
    float getRatio() const { return ratio_; }
    void setRatio(float ratio) { ratio_ = ratio; }

    const Matrix& getMatrix() const { return *matrix_; }
    // Copies into the transform block, which the character uses from then on.
    void setMatrix(const Matrix& matrix);
    const CxForm& getCxForm() const { return *cxform_; }
    void setCxForm(const CxForm& cxform);
    const Effect& getEffect() const { return *effect_; }
    void setEffect(const Effect& effect);
    // The values a placing tag shares; null keeps the value in force.
    void setPlacement(const Matrix* matrix, const CxForm* cxform, const Effect* effect);
    // Where the values in force live: the placing tag's data, a default, or the transform block.
    const Matrix* getMatrixSource() const { return matrix_; }
    const CxForm* getCxFormSource() const { return cxform_; }
    const Effect* getEffectSource() const { return effect_; }

    // The cached world transforms, recomputed first from the topmost ancestor whose flag is set.
    const Matrix& getWorldMatrix();
    const CxForm& getWorldCxForm();
    void markWorldMatrixDirty() { matrixDirty_ = true; }
    bool isWorldMatrixDirty() const { return matrixDirty_; }
    bool isWorldCxFormDirty() const { return cxformDirty_; }
    void markWorldCxFormDirty() { cxformDirty_ = true; }
    // Refreshes the world matrix and colour transform that are marked dirty, from the parent's caches.
    void updateMatrices();
    virtual void updateWorldMatrix();
    virtual void updateWorldCxForm();
    TransformBlock* getTransformBlock() const { return block_; }

    // Marks this character, its render cache and its ancestors stale; always true.
    bool invalidate();
    // _renderCacheEnabled: a container whose subtree did not change is drawn from its recording.
    bool getRenderCacheEnabled() const { return renderCacheEnabled_; }
    // Marks an existing render cache dirty.
    void setRenderCacheEnabled(bool enabled);
    RenderCache* getRenderCache() const { return renderCache_.get(); }
    // Made on first use, emptied otherwise.
    RenderCache* freshRenderCache();
    // Gives this character a 3D transform: the ancestors learn they hold 3D content, and those between
    // it and the nearest 3D ancestor become 3D too.
    void markAs3D();
    virtual bool contains3D() const { return false; }
    virtual void setContains3D() {}
    // Containers mark their 3D child containers again, all the way down.
    virtual void remark3DChildren() {}
    // The slash path of _target.
    void getTargetPath(String* path);
    // A point in root coordinates into this clip's own; other characters keep it as it is.
    void rootToLocal(Point* point);
    // Whether the bounds of the two characters overlap in world coordinates, edges included.
    bool hitTestObject(Character* other);

    void advance(float seconds) override { advancePending_ = false; }
    // A container makes its first children here; others have none.
    virtual void construct() {}
    virtual void executeFrameTags(int frame, bool stateOnly) {}
    virtual void clearDisplayObjects() {}
    virtual void display() {}
    // The levels of the display tree from this character down to its deepest descendant, itself
    // included.
    virtual int getSubtreeHeight() const { return 1; }
    // The topmost character under a point of the parent's coordinates that takes the mouse.
    virtual Character* getTopmostMouseEntity(float x, float y) { return nullptr; }
    virtual bool hitTest(float x, float y, bool shapeFlag) { return false; }
    virtual void getMouseState(int* x, int* y, int* buttons);
    // The parent's drag state; none without a parent.
    virtual void getDragState(DragState* state);
    virtual void setDragState(const DragState& state) {}
    virtual void stopDrag() {}
    // Moves this character under the mouse when it is the one dragged; whether it was.
    bool doMouseDrag();
    virtual CharacterDef* getCharacterDef() { return nullptr; }
    virtual CharacterDef* getMovieDefinition();
    virtual CharacterDef* findExportedResource(const String& name);
    // A clip of the loaded movie in this object's place; null where nothing can take it.
    virtual Character* replaceMe(MovieDefinition* movie) { return nullptr; }
    virtual Character* getRootMovie();
    virtual Character* getCharacter(int id) { return nullptr; }
    virtual ASEnvironment* getEnvironment() { return nullptr; }
    virtual bool getTrackAsMenu() const { return false; }
    virtual float getPixelScale() const { return 1.0f; }
    virtual void setPlayState(int state) {}
    virtual int getPlayState() const { return STOPPED; }
    virtual bool gotoLabeledFrame(const StringI& label) { return false; }
    virtual bool gotoFrame(int frame) { return false; }
    virtual int getCurrentFrame() const { return -1; }
    virtual int getFrameCount() const { return -1; }
    virtual int getLoadingFrame() const { return -1; }
    virtual bool hasLooped() const { return false; }
    virtual bool getAcceptAnimMoves() const { return true; }
    virtual ExecuteTag* findPreviousReplaceOrAddTag(int frame, int depth, int id) { return nullptr; }
    virtual Character* addDisplayObject(uint16_t id, const String& name, const array<swf_event*>& events,
                                        int depth, bool replaceIfPresent, const CxForm* cxform,
                                        const Matrix* matrix, const Effect* effect, float ratio,
                                        uint16_t clipDepth) {
        return nullptr;
    }
    virtual void moveDisplayObject(int depth, const CxForm* cxform, const Matrix* matrix,
                                   const Effect* effect, float ratio, uint16_t clipDepth) {}
    virtual void replaceDisplayObject(uint16_t id, const char* name, int depth, const CxForm* cxform,
                                      const Matrix* matrix, const Effect* effect, float ratio,
                                      uint16_t clipDepth) {}
    virtual void removeDisplayObject(int depth, int id) {}
    virtual void addActionBuffer(ActionBuffer* buffer) {}
    // A clip runs its entry script and the init actions queued so far; others have none.
    virtual void executeFrameActions() {}
    virtual void setBackgroundColor(const Color& color) {}
    virtual void setBackgroundAlpha(float alpha) {}
    virtual float getBackgroundAlpha() const { return 1.0f; }
    virtual const char* getVariable(const char* name) const { return ""; }
    virtual void setDisplayCallback(DisplayCallback callback, void* userData);
    virtual bool hasKeypressEvent() const { return false; }
    virtual bool canHandleMouseEvent() { return false; }
    virtual int getMovieVersion() const { return 0; }
    virtual int getMovieWidth() const { return 0; }
    virtual int getMovieHeight() const { return 0; }
    virtual float getMovieFPS() const { return 0; }
    virtual bool isEnabled() const { return true; }
    // The definition's bound mapped through the own matrix, in the parent's coordinates.
    virtual void getBound(Rect* bound);
    // Grows the box by the bound's corners through the parent's transform; nothing for an object that
    // shows nothing.
    virtual void extendBoundingBox(const Transform& parentTransform, Box3* box);
    virtual float getWidth();
    virtual float getHeight();

    // Runs the display callback between the render handler's display-callback brackets.
    void invokeDisplayCallback();

    // Made on first use.
    TransformBlock& block();

protected:
private:
    // k of the scale and alpha properties: 1 in an ActionScript 3 movie, else 100; 0 without a Player.
    float propertyFactor() const;
    void writeMatrix(const Matrix& matrix);
    void setName(const ASValue& value);

    weak_ptr<Character> parent_;
    int32_t id_;
    const String* name_;
    const CxForm* cxform_;
    const Matrix* matrix_;
    const Effect* effect_;
    TransformBlock* block_ = nullptr;
    std::unique_ptr<RenderCache> renderCache_;
    CxForm worldCxForm_;
    Matrix worldMatrix_;
    uint16_t depth_ = 0;
    uint16_t clipDepth_ = 0;
    float ratio_ = 0;
    uint8_t classId_;
    bool matrixDirty_ = true;
    bool cxformDirty_ = true;
    bool invalid_ = true;
    bool visible_ = true;
    bool mouseEnabled_ = false;
    bool advancePending_ = true;
    bool renderCacheEnabled_ = false;
};

// Calls a script method by name on a display object: the method of the movie clip that is the target or
// its parent, run with the target as this; with up to 8 arguments nothing is allocated. The result is
// undefined without a clip.
void invokeMethod(ASValue* result, Character* target, const char* methodName, const ASValue* args,
                  int argCount);
// The same for the player's own events: a clip without a handler of that name hears nothing, and
// nothing is reported, as a movie need not answer every event.
void invokeHandler(ASValue* result, Character* target, const char* handlerName, const ASValue* args,
                   int argCount);

} // namespace plume
