#pragma once

#include "plume/base/Array.h"
#include "plume/base/Color.h"
#include "plume/base/Matrix.h"
#include "plume/base/RefCounted.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/WeakPtr.h"
#include "plume/display/Transform3D.h"
#include "plume/script/ListenerList.h"

#include <memory>

namespace plume {

class ASBitmapData;
class ASLoaderManager;
class Character;
class LocalConnectionManager;
class MovieDefImpl;
struct Point;
class Player;

// The top of one loaded movie in a Player: the definition and the root clip, the movie's place in the
// viewport with its scale mode and alignment and the matrices between screen and movie, the mouse
// state, the background colour and the frame rate.
class Root : public RefCounted {
public:
    enum ScaleMode { SCALE_EXACT_FIT = 0, SCALE_NO_BORDER = 1, SCALE_SHOW_ALL = 2, SCALE_NO_SCALE = 3 };
    enum Alignment { ALIGN_BOTTOM = 1, ALIGN_TOP = 2, ALIGN_LEFT = 16, ALIGN_RIGHT = 32 };

    struct Area {
        int x = 0, y = 0, width = 1, height = 1;
        bool operator==(const Area& o) const {
            return x == o.x && y == o.y && width == o.width && height == o.height;
        }
    };

    // Sets the viewport to the movie's size and registers with the Player.
    Root(Player* player, MovieDefImpl* movie);
    ~Root() override;

    // Nothing changes when the rectangle is the viewport already, whatever the scale mode.
    void setViewport(int x, int y, int width, int height, int scaleMode);
    // The display area from the rectangle, not stored as the viewport.
    void setViewportForced(int x, int y, int width, int height, int scaleMode);
    void setAlignment(int flags);
    int getAlignment() const { return alignment_; }
    const Area& getViewport() const { return viewport_; }
    const Area& getDisplayArea() const { return display_; }
    int getScaleMode() const { return scaleMode_; }
    float getPixelScale() const { return pixelScale_; }
    const Matrix& getScreenToMovie() const { return screenToMovie_; }
    const Matrix& getMovieToScreen() const { return movieToScreen_; }
    void screenToMovie(Point* point) const;

    int getMovieWidth() const;
    int getMovieHeight() const;
    int getMovieVersion() const;
    MovieDefImpl* getMovieDefinition() const { return movie_.get(); }
    Character* getRootMovie() const { return rootMovie_.get(); }
    void setRootMovie(Character* clip);
    // What is advanced and drawn: an ActionScript 3 movie's stage (null while the Player has none that
    // is a character), an ActionScript 2 movie's root clip.
    Character* getStage() const;
    // Each "name=value" pair, up to the first one without '=', becomes a text member of the root clip.
    void setVariablesFromString(const char* variables);

    void notifyMouseState(int x, int y, int buttons);
    void getMouseState(int* x, int* y, int* buttons) const;
    void setFieldOfView(float degrees);
    float getFieldOfView() const { return fieldOfView_; }
    float getFocalLength() const { return focalLength_; }
    // 1 to 120 frames a second; other rates are ignored.
    void setFrameRate(float rate);
    float getFrameDuration() const { return frameDuration_; }
    void setBackgroundColor(const Color& color) { background_ = color; }
    const Color& getBackgroundColor() const { return background_; }
    Player* getPlayer() const { return player_.get(); }
    // The movie's LocalConnections, whose messages each advance delivers.
    LocalConnectionManager& getLocalConnections() { return *localConnections_; }
    // The ActionScript 3 Loaders' requests, handed over once an advance.
    ASLoaderManager& getLoaderManager() { return *loaderManager_; }
    int32_t getActiveController() const { return activeController_; }
    void setActiveController(int32_t controller) { activeController_ = controller; }

    // The topmost object under a point of the movie that takes the mouse, searched from `start` (the
    // root clip when null), 3D clips picked along the ray from the eye through it.
    Character* pick(float x, float y, Character* start = nullptr);
    // During a pick: its ray, and the 3D transforms with the containers that pushed them.
    bool isPicking() const { return picking_; }
    const PickRay& getPickRay() const { return pickRay_; }
    array<Transform>& pickTransforms() { return pickTransforms_; }
    array<Character*>& pickObjects() { return pickObjects_; }

    // Runs at most one frame without catch-up once a frame duration of time has gathered (the first
    // advance always runs one), then gives the collector its slice.
    void advance(float seconds, bool catchUp);
    // Draws the movie into the viewport; a root that never ran a frame runs its first one first. The bitmap
    // data drawn into since the last display are rendered first.
    void display();
    // Once however often it was drawn into.
    void addPendingBitmapData(ASBitmapData* data);
    int getPendingBitmapCount() const { return pendingBitmaps_.size(); }
    // Text fields queued while drawing are drawn at the end of the display.
    void addDeferredText(Character* text);
    void displayDeferredTexts();
    // With deferring on, text fields queue themselves while the movie draws and are drawn after it.
    void setDefersTexts(bool defer) { defersTexts_ = defer; }
    bool defersTexts() const { return defersTexts_; }
    bool isDrawingDeferredTexts() const { return drawingDeferred_; }
    // The character that takes the keys, and the text fields that listen to them.
    void setFocusEntity(Character* character);
    Character* getFocusEntity() const { return focusEntity_.get(); }
    ListenerList& keyboardListeners() { return keyboardListeners_; }
    // Objects ticked with every advance's seconds (timers); they stay alive while listed.
    ListenerList& advanceList() { return advanceList_; }
    // A root that loadMovie put in this one's place: held here until the host takes it, since the
    // Player links its root weakly.
    void setSuccessor(Root* next) { successor_ = next; }
    smart_ptr<Root> takeSuccessor();
    bool isStarted() const { return started_; }
    float getAccumulator() const { return accumulator_; }
    static constexpr int kCollectorBudgetMs = 10;
    static constexpr int kCollectorPeriodMs = 2000;

private:
    void computeDisplayArea(Area area);

    smart_ptr<MovieDefImpl> movie_;
    smart_ptr<Character> rootMovie_;
    Area viewport_;
    smart_ptr<Root> successor_;
    Area display_;
    float pixelScale_ = 1.0f;
    float fieldOfView_ = 55.0f;
    float focalLength_ = 0;
    Matrix screenToMovie_;
    Matrix movieToScreen_;
    int scaleMode_ = SCALE_EXACT_FIT;
    int alignment_ = 0;
    Color background_;
    int mouseX_ = 0, mouseY_ = 0, mouseButtons_ = 0;
    float frameDuration_ = 0;
    // 1 s at first, so the first advance runs a frame.
    float accumulator_ = 1.0f;
    float collectorCountdown_ = 0;
    bool started_ = false;
    bool drawingDeferred_ = false;
    bool defersTexts_ = false;
    smart_ptr<Character> focusEntity_;
    ListenerList keyboardListeners_;
    ListenerList advanceList_;
    array<smart_ptr<Character>> deferredTexts_;
    int32_t activeController_ = 0;
    PickRay pickRay_;
    bool picking_ = false;
    array<Transform> pickTransforms_;
    array<Character*> pickObjects_;
    std::unique_ptr<LocalConnectionManager> localConnections_;
    std::unique_ptr<ASLoaderManager> loaderManager_;
    array<smart_ptr<ASBitmapData>> pendingBitmaps_;
    weak_ptr<Player> player_;
};

} // namespace plume
