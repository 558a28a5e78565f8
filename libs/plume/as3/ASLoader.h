#pragma once

#include "plume/base/String.h"
#include "plume/base/WeakPtr.h"
#include "plume/display/ASDisplayObjectContainer.h"
#include "plume/script/ASEventDispatcher.h"

namespace lumora {
namespace video {
class ITexture;
}
} // namespace lumora

namespace plume {

class ASClass;
class ASPackage;

// The dispatcher on which a Loader announces "complete"; content and loader as members.
// Class ids 58, 54 and 0.
class ASLoaderInfo : public ASEventDispatcher {
public:
    static constexpr int kClassId = 58;

    explicit ASLoaderInfo(Player* player) : ASEventDispatcher(player) {}

    bool is(int classId) const override;
    bool getStandardMember(int id, ASValue* out) override;

    weak_ptr<Character> loader;
};

// flash.display's Loader: a container whose only child is the movie or image it loaded by URL.
// Class ids 57, 54, 4, 1 and 0.
class ASLoader : public ASDisplayObjectContainer {
public:
    static constexpr int kClassId = 57;

    explicit ASLoader(Player* player);

    bool is(int classId) const override;
    bool getStandardMember(int id, ASValue* out) override;
    CharacterDef* getCharacterDef() override;
    CharacterDef* getMovieDefinition() override;
    void clearRefs(int32_t stamp) override;

    // A movie (".swf") is read and shown at once; an ".xml" path loads nothing; any other path asks the
    // root's loader queue for an image. Movies and images announce "complete" at the queue's next pass.
    void load(const String& url);
    void unload();
    // The queue's delivery: the image, when there is one, becomes the content; then "complete".
    void complete(lumora::video::ITexture* image);

    Character* getContent() const { return content_.get(); }
    ASLoaderInfo* getLoaderInfo() const { return info_.get(); }
    const String& getURL() const { return url_; }

protected:
    void markReferences(array<ASObject*>* pending) override;

private:
    void queueRequest();
    void loadMovie();
    void show(Character* content);

    String url_;
    smart_ptr<MovieDefinition> movie_;
    weak_ptr<Character> content_;
    smart_ptr<ASLoaderInfo> info_;
};

ASObject* createLoader(Player* player);
ASObject* createLoaderInfo(Player* player);
// Loader with its load and unload, and LoaderInfo, in the package flash.display.
void registerLoaderClasses(ASPackage* display, ASClass* container, ASClass* dispatcher);

} // namespace plume
