#pragma once

#include "plume/base/Array.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/WeakPtr.h"
#include "plume/script/ASObject.h"
#include "plume/script/ListenerList.h"

namespace plume {

class Character;
struct FunctionCall;
class MovieDefImpl;

// A MovieClipLoader: loads movies into clips and tells its listeners how far each has come, ticked by
// its Root while it has a listener. Class id 42.
class ASMovieClipLoader : public ASObject {
public:
    static constexpr int kClassId = 42;

    struct LoadableMovie {
        smart_ptr<MovieDefImpl> definition; // null when the file is not a whole movie
        weak_ptr<Character> target;
        smart_ptr<Character> instance; // none until made
    };

    explicit ASMovieClipLoader(Player* player);
    ~ASMovieClipLoader() override;

    bool is(int classId) const override;
    void advance(float seconds) override;

    ListenerList& listeners() { return listeners_; }
    void addMovie(const LoadableMovie& movie);
    // Puts the loader into its Root's advance list, or takes it out.
    void setTicked(bool ticked);

protected:
    // The clips made for pending movies stay while the loader does.
    void markReferences(array<ASObject*>* pending) override;

private:
    ListenerList listeners_;
    array<LoadableMovie> movies_;
};

// The "MovieClipLoader" constructor native.
void movieClipLoaderConstructor(const FunctionCall& call);

} // namespace plume
