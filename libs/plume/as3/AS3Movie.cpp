#include "plume/as3/AS3Movie.h"

#include "plume/as3/AS3Engine.h"
#include "plume/as3/AS3Function.h"
#include "plume/as3/ASClass.h"
#include "plume/as3/AbcDef.h"
#include "plume/base/Stream.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/movie/TagLoaders.h"
#include "plume/player/Player.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASEvent.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"

namespace plume {

namespace {

constexpr int kDoAbcTag = 82;
constexpr int kDoAbcPlainTag = 72;
constexpr int kMainTimeline = 0;
const char* const kEntryScriptName = "<Entry Script>";
const char* const kEnterFrame = "enterFrame";

void loadAbc(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    Player* player = movie->getPlayer();
    if (!player) return;
    String name;
    if (tagCode == kDoAbcTag) {
        in->readU32();
        in->readString(&name);
    }
    smart_ptr<abc_def> block(new abc_def(player, name));
    if (block->read(in, movie)) movie->addABC(name, block.get());
}

void call(ASObject* self, ASFunction* function, const char* name) {
    ASEnvironment env(self->getPlayer());
    ASValue result;
    call_method(&result, ASValue(static_cast<ASObject*>(function)), &env, ASValue(self), 0,
                env.stackSize() - 1, name);
}

// The class a SymbolClass entry names: "pkg.Name" or "Name".
ASClass* symbolClass(AS3Engine* engine, const String& fullName) {
    const char* text = fullName.c_str();
    const char* dot = std::strrchr(text, '.');
    const String package = dot ? String(text, int(dot - text)) : String("");
    return engine->findClass(package, String(dot ? dot + 1 : text), true);
}

void firstAdvance(SpriteInstance* clip, AS3Engine* engine) {
    if (!clip->getClassLink()) {
        if (ASClass* movieClip = engine->findClass(String("flash.display"), String("MovieClip"), true))
            clip->setClassLink(movieClip);
    }
    CharacterDef* definition = clip->getCharacterDef();
    if (clip->getRootMovie() != clip || !definition || !definition->is(CLASS_MOVIE_DEF_IMPL)) return;
    auto* movie = static_cast<MovieDefImpl*>(definition);
    const array<smart_ptr<abc_def>>& blocks = movie->getABCBlocks();
    if (blocks.empty()) return;
    const smart_ptr<ASObject> held(clip);
    if (AS3Function* entry = blocks.back()->getEntryPoint()) call(clip, entry, kEntryScriptName);
    String className;
    if (!movie->getSymbolClasses().get(kMainTimeline, &className)) return;
    ASClass* klass = symbolClass(engine, className);
    if (!klass) return;
    klass->initializeInstance(clip);
    if (ASFunction* constructor = klass->getConstructorFunction())
        call(clip, constructor, klass->getName().c_str());
}

void advanceClip(SpriteInstance* clip, bool first) {
    AS3Engine* engine = clip->getPlayer()->getAS3Engine();
    if (first) {
        firstAdvance(clip, engine);
        return;
    }
    if (!clip->hasEventListener(String(kEnterFrame))) return;
    if (ASEvent* event = engine->getEvent(String(kEnterFrame))) clip->dispatchEvent(event);
}

} // namespace

void installAS3Movies() {
    SpriteInstance::setAS3Advance(&advanceClip);
}

void registerAS3Loaders() {
    TagLoader existing = nullptr;
    if (getTagLoader(kDoAbcTag, &existing)) return;
    registerTagLoader(kDoAbcTag, &loadAbc);
    registerTagLoader(kDoAbcPlainTag, &loadAbc);
}

} // namespace plume
