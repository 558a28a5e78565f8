/*
 * Runs one movie for its host: time goes in through advance, which ticks timers, delivers messages
 * and loader requests, runs the frames that are due and gives the garbage collector a slice, and
 * display then draws the result. Viewport, scale mode and alignment all feed computeDisplayArea,
 * which derives the matrices that map between screen and movie. The same area and pixel scale are
 * handed to the renderer, so drawing and coordinate mapping agree. The Player is linked weakly, so
 * the code tests for it before use.
 */
#include "plume/player/Root.h"

#include "plume/as2/ASLocalConnection.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASBitmap.h"
#include "plume/as3/ASLoaderManager.h"
#include "plume/base/Clock.h"
#include "plume/base/Finite.h"
#include "plume/base/Point.h"
#include "plume/base/Random.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/player/Player.h"
#include "plume/render/RenderHandler.h"
#include "plume/script/ASObject.h"
#include "plume/script/ClassIds.h"
#include "plume/script/ListenerList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plume {

namespace {

constexpr float kPi = 3.14159265f;
// These bounds apply to setFrameRate; the constructor takes whatever rate above 0 the movie gives.
constexpr float kMinFrameRate = 1.0f;
constexpr float kMaxFrameRate = 120.0f;
// The pace of a movie whose header gives a rate of 0: the rate a definition has before its header is
// read.
constexpr float kDefaultFrameRate = 30.0f;

} // namespace

// Registering comes last, so the Player receives a root whose viewport, matrices and frame
// duration are already set. Without a movie the size is 0 by 0 and the default frame rate applies.
Root::Root(Player* player, MovieDefImpl* movie)
    : movie_(movie), localConnections_(new LocalConnectionManager),
      loaderManager_(new ASLoaderManager(player)), player_(player) {
    setFieldOfView(fieldOfView_);
    setViewport(0, 0, getMovieWidth(), getMovieHeight(), SCALE_EXACT_FIT);
    const float rate = movie ? movie->getFrameRate() : 0;
    frameDuration_ = 1.0f / (rate > 0 ? rate : kDefaultFrameRate);
    if (player) player->setRoot(this);
}

// Defined here because the unique_ptr members need the full LocalConnectionManager and
// ASLoaderManager types, which the header only declares.
Root::~Root() = default;

// Hands the reference over: a second call returns null until another successor is set.
smart_ptr<Root> Root::takeSuccessor() {
    smart_ptr<Root> next = successor_;
    successor_ = nullptr;
    return next;
}

void Root::setViewport(int x, int y, int width, int height, int scaleMode) {
    const Area area{x, y, width, height};
    if (area == viewport_) return;
    scaleMode_ = scaleMode;
    // Stored before the computation, which reads viewport_ for the corners it gives to scripts.
    viewport_ = area;
    computeDisplayArea(area);
}

// Since viewport_ keeps its old value, a later setAlignment computes from that one and replaces
// the area set here.
void Root::setViewportForced(int x, int y, int width, int height, int scaleMode) {
    scaleMode_ = scaleMode;
    computeDisplayArea(Area{x, y, width, height});
}

void Root::setAlignment(int flags) {
    alignment_ = flags;
    computeDisplayArea(viewport_);
}

// Turns a screen rectangle into the area the whole movie frame covers, which may be smaller or
// larger than the rectangle. Exact fit takes the rectangle as it is, and no scale keeps its corner
// but uses the movie's own size.
void Root::computeDisplayArea(Area a) {
    const float movieWidth = movie_ ? movie_->getWidthPixels() : 0;
    const float movieHeight = movie_ ? movie_->getHeightPixels() : 0;
    // A movie without an area (an empty or damaged file) has no aspect to keep: it fills the viewport.
    const bool hasArea = movieWidth > 0 && movieHeight > 0;
    if (scaleMode_ == SCALE_NO_SCALE) {
        a.width = saturatedInt(movieWidth);
        a.height = saturatedInt(movieHeight);
    } else if ((scaleMode_ == SCALE_SHOW_ALL || scaleMode_ == SCALE_NO_BORDER) && hasArea) {
        const float sx = float(a.width) / movieWidth;
        // The vertical scale over the horizontal one. A 100 by 100 movie in a 200 by 400 viewport
        // has scales 2 and 4, so r is 2 and the viewport is too tall for the movie.
        const float r = (float(a.height) / movieHeight) / sx;
        // Show all shrinks the longer side to the movie's aspect, no border grows the shorter one.
        const bool fitHeight = (scaleMode_ == SCALE_SHOW_ALL) == (r >= 1);
        // Sizes and shifts are worked out wide: a movie of an extreme aspect overflows an int.
        if (fitHeight) {
            // Show all in that example gives a height of 400 / 2 = 200 and a shift of (200 - 400)
            // / 2 = -100, so y moves down to 100 and the movie is centred. Top alignment leaves y
            // at 0, bottom alignment shifts by -200 and puts it at 200.
            const int64_t height = saturatedInt(float(a.height) / r);
            int64_t shift = (height - a.height) / 2;
            if (scaleMode_ == SCALE_SHOW_ALL && (alignment_ & ALIGN_TOP))
                shift = 0;
            else if (scaleMode_ == SCALE_SHOW_ALL && (alignment_ & ALIGN_BOTTOM))
                shift = height - a.height;
            a.y = saturatedInt(double(a.y - shift));
            a.height = int(height);
        } else {
            // No border in the same example widens the area to 200 * 2 = 400 and moves x to -100,
            // cutting off 100 pixels on each side.
            const int64_t width = saturatedInt(float(a.width) * r);
            int64_t shift = (width - a.width) / 2;
            if (scaleMode_ == SCALE_SHOW_ALL && (alignment_ & ALIGN_LEFT))
                shift = 0;
            else if (scaleMode_ == SCALE_SHOW_ALL && (alignment_ & ALIGN_RIGHT))
                shift = width - a.width;
            a.x = saturatedInt(double(a.x - shift));
            a.width = int(width);
        }
    }
    if (a == display_) return;
    display_ = a;
    // The larger axis counts when the two scales differ. The finite calls here and below catch
    // divisions by a size of 0.
    pixelScale_ = std::max(finite(float(a.width) / movieWidth), finite(float(a.height) / movieHeight));
    screenToMovie_ = Matrix();
    screenToMovie_.a = finite(movieWidth / float(a.width));
    screenToMovie_.d = finite(movieHeight / float(a.height));
    // For a movie 100 wide shown 200 wide from x = 100, the scale is 0.5 and the shift -50: screen
    // x 100 maps to 0 and 300 maps to 100.
    screenToMovie_.tx = finite(-float(a.x) * movieWidth / float(a.width));
    screenToMovie_.ty = finite(-float(a.y) * movieHeight / float(a.height));
    movieToScreen_.setInverse(screenToMovie_);

    Player* player = getPlayer();
    if (!player || player->isAS3()) return;
    // ActionScript 2 movies read the visible part of the movie from the global "Viewport".
    const Point topLeft = screenToMovie_.transform(Point(float(viewport_.x), float(viewport_.y)));
    const Point bottomRight = screenToMovie_.transform(
        Point(float(viewport_.x + viewport_.width), float(viewport_.y + viewport_.height)));
    ASObject* corners = new ASObject(player);
    corners->setMember(String("xMin"), ASValue(double(topLeft.x)));
    corners->setMember(String("yMin"), ASValue(double(topLeft.y)));
    corners->setMember(String("xMax"), ASValue(double(bottomRight.x)));
    corners->setMember(String("yMax"), ASValue(double(bottomRight.y)));
    player->getGlobal()->setMember(String("Viewport"), ASValue(corners));
}

void Root::screenToMovie(Point* point) const {
    *point = screenToMovie_.transform(*point);
}

// Cuts off a fraction of a pixel, while computeDisplayArea works with the uncut size.
int Root::getMovieWidth() const {
    return movie_ ? int(movie_->getWidthPixels()) : 0;
}

int Root::getMovieHeight() const {
    return movie_ ? int(movie_->getHeightPixels()) : 0;
}

int Root::getMovieVersion() const {
    return movie_ ? movie_->getVersion() : 0;
}

void Root::setRootMovie(Character* clip) {
    rootMovie_ = clip;
}

// The class is checked before the cast, because the Player hands out its stage as a plain
// ASObject.
Character* Root::getStage() const {
    Player* player = getPlayer();
    if (!player || !player->isAS3()) return rootMovie_.get();
    ASObject* stage = player->getStage();
    return stage && stage->is(CLASS_CHARACTER) ? static_cast<Character*>(stage) : nullptr;
}

void Root::notifyMouseState(int x, int y, int buttons) {
    mouseX_ = x;
    mouseY_ = y;
    mouseButtons_ = buttons;
}

void Root::getMouseState(int* x, int* y, int* buttons) const {
    *x = mouseX_;
    *y = mouseY_;
    *buttons = mouseButtons_;
}

// Dividing by 360 rather than 180 gives half the angle in radians. At 90 degrees the tangent is
// about 1 and the focal length about equals the truncated right edge of the frame.
void Root::setFieldOfView(float degrees) {
    fieldOfView_ = degrees;
    const float right = movie_ ? std::trunc(movie_->getFrameRect().xMax) : 0;
    focalLength_ = finite(right / std::tan(degrees * kPi / 360.0f));
}

void Root::setFrameRate(float rate) {
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(rate >= kMinFrameRate && rate <= kMaxFrameRate)) return;
    frameDuration_ = 1.0f / rate;
    if (movie_) movie_->setFrameRate(rate);
}

} // namespace plume

namespace plume {

// "a=1,b=2" sets a to "1" and b to "2". An empty pair has no '=' and ends the reading, while a
// comma at the very end does no harm.
void Root::setVariablesFromString(const char* variables) {
    if (!rootMovie_ || !variables) return;
    for (const char* pair = variables; *pair;) {
        const char* end = std::strchr(pair, ',');
        const size_t length = end ? size_t(end - pair) : std::strlen(pair);
        // The search stays inside the pair, so a name without '=' cannot borrow one from the next
        // pair. The first '=' splits, so "a=b=c" gives a the text "b=c".
        const char* equals = static_cast<const char*>(std::memchr(pair, '=', length));
        if (!equals) return;
        const String name(pair, int(equals - pair));
        const String value(equals + 1, int(pair + length - equals - 1));
        rootMovie_->setMember(name, ASValue(value));
        if (!end) return;
        pair = end + 1;
    }
}

// Timers, messages and loader requests are handled on each call, even when no frame is due, and
// before the frames, which therefore see their effects.
void Root::advance(float seconds, bool catchUp) {
    Player* player = player_.get();
    advanceList_.advance(seconds);
    if (player) localConnections_->deliver(player);
    loaderManager_->processRequests();
    // At 30 frames a second, 0.08 s gathered runs one frame without catch-up and two with it.
    // Either way about 0.013 s is left for the next call.
    accumulator_ += seconds;
    collectorCountdown_ -= seconds;
    if (accumulator_ >= frameDuration_) {
        nextRandom();
        // Set before the first frame's actions run, so those scripts can already read the
        // variables.
        if (!started_ && player) setVariablesFromString(player->getVariables().c_str());
        while (frameDuration_ <= accumulator_) {
            // The first frame's actions run before the stage is advanced for the first time;
            // started_ then keeps them from running again.
            if (rootMovie_ && !started_) rootMovie_->executeFrameActions();
            // Catch-up gives each frame its fixed share of time, while a single frame gets the
            // time that really passed.
            if (Character* stage = getStage()) stage->advance(catchUp ? frameDuration_ : seconds);
            started_ = true;
            accumulator_ -= frameDuration_;
            if (!catchUp) break;
        }
        // The countdown starts at 0, so the first frame begins a collection; later ones wait at
        // least 2 s and for an advance that runs a frame.
        if (player && collectorCountdown_ <= 0 && kCollectorPeriodMs >= 1) {
            player->startCollection();
            // Marked through: what scripts keep in the globals, the stage and the root clip stays.
            if (ASObject* global = player->getGlobal()) global->thisAlive();
            if (ASObject* stage = player->getStage()) stage->thisAlive();
            if (rootMovie_) rootMovie_->thisAlive();
            if (player->isAS3()) player->getAS3Engine()->markReachable();
            // Timers, connections and bitmaps waiting to be rendered may be reachable from nowhere
            // else, so they are marked on their own.
            advanceList_.markAlive();
            localConnections_->markAlive();
            for (smart_ptr<ASBitmapData>& data : pendingBitmaps_)
                data->thisAlive();
            collectorCountdown_ = kCollectorPeriodMs / 1000.0f;
        }
        // Frames that did not run are dropped; only the fraction carries over.
        accumulator_ = std::fmod(accumulator_, frameDuration_);
    }
    // Runs on each advance, with or without a frame, and spreads the collection over slices that
    // end 10 ms from now.
    if (player) player->collectStep(uint64_t(getTicksMs() + kCollectorBudgetMs));
}

void Root::setFocusEntity(Character* character) {
    focusEntity_ = character;
}

void Root::addDeferredText(Character* text) {
    if (text) deferredTexts_.push_back(text);
}

// A pick started during another returns null, because the ray and both stacks belong to the root
// and would be overwritten.
Character* Root::pick(float x, float y, Character* start) {
    if (!start) start = rootMovie_.get();
    if (!start || picking_) return nullptr;
    Transform centring;
    pickRay_ = rootPickRay(this, x, y, &centring);
    picking_ = true;
    // The two stacks grow in step: the centring transform lies at the bottom and pairs with a null
    // container. Both are emptied afterwards, so no raw pointer stays behind.
    pickTransforms_.push_back(centring);
    pickObjects_.push_back(nullptr);
    Character* hit = start->getTopmostMouseEntity(x, y);
    pickTransforms_.resize(0);
    pickObjects_.resize(0);
    picking_ = false;
    return hit;
}

void Root::addPendingBitmapData(ASBitmapData* data) {
    for (const smart_ptr<ASBitmapData>& pending : pendingBitmaps_)
        if (pending.get() == data) return;
    pendingBitmaps_.push_back(data);
}

// The flag lets a text field tell that its turn to draw has come. Nothing may be queued during the
// loop, since it walks the same array that addDeferredText grows.
void Root::displayDeferredTexts() {
    drawingDeferred_ = true;
    for (smart_ptr<Character>& text : deferredTexts_)
        text->display();
    drawingDeferred_ = false;
    deferredTexts_.resize(0);
}

void Root::display() {
    if (rootMovie_ && !rootMovie_->getVisible()) return;
    // A hidden root has already returned, so its first frame waits until it is shown or advanced.
    if (!started_) advance(1.0f, false);
    RenderHandler* handler = getRenderHandler();
    if (!handler) return;
    // The list is copied and emptied first, so data queued while these render waits for the next
    // display instead of changing the loop's array.
    array<smart_ptr<ASBitmapData>> pending = pendingBitmaps_;
    pendingBitmaps_.resize(0);
    for (smart_ptr<ASBitmapData>& data : pending)
        data->render();
    // A movie or viewport without an area maps its frame to no part of the screen.
    if (getMovieWidth() <= 0 || getMovieHeight() <= 0 || display_.width == 0 || display_.height == 0) return;
    // The movie area the viewport shows, per axis.
    const float movieWidth = float(getMovieWidth()), movieHeight = float(getMovieHeight());
    // Maps a viewport edge to movie units. With a 100 high movie shown 200 high from y = 100 in a
    // 400 high viewport, the edges are -50 and 150: the movie plus the bars above and below it.
    auto visible = [](float p, int viewportSize, int displaySize, int displayOrigin, int viewportOrigin,
                      float movieSize) {
        return p * viewportSize / displaySize -
               float(displayOrigin - viewportOrigin) * movieSize / displaySize;
    };
    const float x0 = visible(0, viewport_.width, display_.width, display_.x, viewport_.x, movieWidth);
    const float x1 =
        visible(movieWidth, viewport_.width, display_.width, display_.x, viewport_.x, movieWidth);
    const float y0 = visible(0, viewport_.height, display_.height, display_.y, viewport_.y, movieHeight);
    const float y1 =
        visible(movieHeight, viewport_.height, display_.height, display_.y, viewport_.y, movieHeight);
    handler->setPerspective(fieldOfView_, int(movieWidth), int(movieHeight));
    handler->displayScale = pixelScale_;
    handler->snapScale = pixelScale_;
    handler->inverseSnapScale = pixelScale_ != 0 ? 1 / pixelScale_ : 1;
    handler->setBlendMode(0);
    handler->beginDisplay(background_, viewport_.x, viewport_.y, viewport_.width, viewport_.height, x0, x1,
                          y0, y1);
    if (Character* stage = getStage()) stage->display();
    displayDeferredTexts();
    handler->endDisplay();
    handler->setContext(nullptr);
}

} // namespace plume
