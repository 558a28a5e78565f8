/*
 * Stands in for a clip on the display list and turns the requests it gets into plain data a test
 * can compare. Display list requests go through one helper into a single list, so their relative
 * order is kept. Action buffers are collected in a list of their own, and the background is a
 * single value that the latest call overwrites.
 */
#pragma once
// A display object that records what the timeline's control tags ask of it.
#include "plume/as2/ActionBuffer.h"
#include "plume/base/Color.h"
#include "plume/base/CxForm.h"
#include "plume/base/Matrix.h"
#include "plume/display/Character.h"

#include <string>
#include <vector>

namespace plumetest {

class RecordingClip : public plume::Character {
public:
    struct Call {
        std::string what;
        int depth = 0;
        int id = 0;
        bool hasMatrix = false;
        plume::Matrix matrix;
        bool hasCxForm = false;
        plume::CxForm cxform;
        bool replaceIfPresent = false;
        std::string name;
        int events = 0;
    };

    explicit RecordingClip(plume::Player* player) : Character(player, nullptr, -1, 2) {}

    plume::Character* addDisplayObject(uint16_t id, const plume::String& name,
                                       const plume::array<plume::swf_event*>& events, int depth, bool replace,
                                       const plume::CxForm* cxform, const plume::Matrix* matrix,
                                       const plume::Effect*, float, uint16_t) override {
        // The id comes in as uint16_t and is stored as int, which leaves -1 free for calls without
        // an id.
        Call call = make("add", depth, id, cxform, matrix);
        call.replaceIfPresent = replace;
        call.name = name.c_str();
        // The handlers are kept as a count, not as copies.
        call.events = events.size();
        calls.push_back(call);
        // The caller gets null, because no character is created for the request.
        return nullptr;
    }
    void moveDisplayObject(int depth, const plume::CxForm* cxform, const plume::Matrix* matrix,
                           const plume::Effect*, float, uint16_t) override {
        // A move names its target by depth alone, so the id is recorded as -1.
        calls.push_back(make("move", depth, -1, cxform, matrix));
    }
    void replaceDisplayObject(uint16_t id, const char* name, int depth, const plume::CxForm* cxform,
                              const plume::Matrix* matrix, const plume::Effect*, float, uint16_t) override {
        Call call = make("replace", depth, id, cxform, matrix);
        // The name must not be null here, since a std::string is assigned from it.
        call.name = name;
        calls.push_back(call);
    }
    void removeDisplayObject(int depth, int id) override {
        calls.push_back(make("remove", depth, id, nullptr, nullptr));
    }
    void addActionBuffer(plume::ActionBuffer* buffer) override {
        // The explicit size keeps zero bytes inside the bytecode, and the copy stays valid
        // whatever happens to the buffer later.
        actions.emplace_back(reinterpret_cast<const char*>(buffer->data()), size_t(buffer->size()));
    }
    void setBackgroundColor(const plume::Color& color) override { background = color; }
    float getBackgroundAlpha() const override { return backgroundAlpha; }

    std::vector<Call> calls;
    std::vector<std::string> actions;
    plume::Color background;
    // A test may set this to choose the alpha that getBackgroundAlpha reports.
    float backgroundAlpha = 1.0f;

private:
    static Call make(const char* what, int depth, int id, const plume::CxForm* cxform,
                     const plume::Matrix* matrix) {
        Call call;
        call.what = what;
        call.depth = depth;
        call.id = id;
        // Null leaves the default matrix in place; hasMatrix tells that case from a matrix that
        // was passed with default values. The colour transform below works the same way.
        if (matrix) call.matrix = *matrix;
        call.hasMatrix = matrix != nullptr;
        if (cxform) call.cxform = *cxform;
        call.hasCxForm = cxform != nullptr;
        return call;
    }
};

} // namespace plumetest
