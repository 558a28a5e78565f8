#pragma once

#include "plume/base/CxForm.h"
#include "plume/base/Matrix.h"
#include "plume/base/String.h"
#include "plume/base/WeakPtr.h"
#include "plume/script/ASObject.h"

#include <cstdint>

namespace plume {

class CharacterDef;

// A display object: its place under a parent, its own matrix and colour transform and their world
// forms. The operations only a subclass gives meaning to answer their defaults here.
class Character : public ASObject {
public:
    using DisplayCallback = void (*)(Character* character, void* userData);

    enum PlayState { PLAYING = 0, STOPPED = 1 };

    // Per instance, made on first use.
    struct TransformBlock {
        Matrix matrix;
        CxForm cxform;
        String name;
        DisplayCallback displayCallback = nullptr;
        void* userData = nullptr;
    };

    Character(Player* player, Character* parent, int id, int classId);
    ~Character() override;

    bool is(int classId) const override;

    // The parent while it lives; a dead link is cleared.
    Character* getParent() const { return parent_.get(); }
    int getId() const { return id_; }
    bool getVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool needsAdvance() const { return advancePending_; }

    const Matrix& getMatrix() const { return matrix_; }
    void setMatrix(const Matrix& matrix);
    const CxForm& getCxForm() const { return cxform_; }
    void setCxForm(const CxForm& cxform);
    const Matrix& getWorldMatrix() const { return worldMatrix_; }
    const CxForm& getWorldCxForm() const { return worldCxForm_; }
    // Refreshes the world matrix and colour transform that are marked dirty, from the live parent's.
    void updateMatrices();
    TransformBlock* getTransformBlock() const { return block_; }

    virtual void advance(float seconds) { advancePending_ = false; }
    virtual void display() {}
    // The topmost character under a point of the parent's coordinates that takes the mouse.
    virtual Character* getTopmostMouseEntity(float x, float y) { return nullptr; }
    virtual bool hitTest(float x, float y, bool shapeFlag) { return false; }
    virtual CharacterDef* getCharacterDef() { return nullptr; }
    virtual CharacterDef* getMovieDefinition();
    virtual Character* getRootMovie();
    virtual Character* getCharacter(int id) { return nullptr; }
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

    // Runs the display callback between the render handler's display-callback brackets.
    void invokeDisplayCallback();

private:
    TransformBlock& block();

    weak_ptr<Character> parent_;
    int id_;
    int classId_;
    bool visible_ = true;
    bool matrixDirty_ = true;
    bool cxformDirty_ = true;
    bool advancePending_ = true;
    Matrix matrix_;
    CxForm cxform_;
    Matrix worldMatrix_;
    CxForm worldCxForm_;
    TransformBlock* block_ = nullptr;
};

} // namespace plume
