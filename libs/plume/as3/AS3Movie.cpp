/*
 * Tag loaders here attach bytecode blocks to a movie and turn its symbol table into classes for
 * its clips, and two hooks later run those scripts. The order matters: loadAbc adds the blocks,
 * loadSymbolClasses then wraps the classes those blocks declare, and firstAdvance reads the same
 * blocks and the same table to run the entry point and the clip's constructor. The loader that
 * held the symbol tag before is kept in a static and called ahead of the wrapping.
 */
#include "plume/as3/AS3Movie.h"

#include "plume/as3/AS3Engine.h"
#include "plume/as3/AS3Function.h"
#include "plume/as3/ASClass.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/ASSymbolClass.h"
#include "plume/as3/AbcDef.h"
#include "plume/base/Log.h"
#include "plume/base/Stream.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/movie/TagLoaders.h"
#include "plume/player/Player.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASEvent.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"

#include <cstring>

namespace plume {

namespace {

constexpr int kDoAbcTag = 82;
constexpr int kSymbolClassTag = 76;
constexpr int kDoAbcPlainTag = 72;
constexpr int kMainTimeline = 0;
const char* const kEntryScriptName = "<Entry Script>";
const char* const kEnterFrame = "enterFrame";

void loadAbc(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    Player* player = movie->getPlayer();
    if (!player) return;
    String name;
    // The named form carries a 32-bit word and a name ahead of the block and both must be
    // consumed; the other tag starts with the block itself.
    if (tagCode == kDoAbcTag) {
        in->readU32();
        in->readString(&name);
    }
    smart_ptr<abc_def> block(new abc_def(player, name));
    if (block->read(in, movie)) movie->addABC(name, block.get());
}

TagLoader& plainSymbolClassLoader() {
    static TagLoader loader = nullptr;
    return loader;
}

// "pkg.Name" or "Name" as package and class name.
void splitClassName(const String& fullName, String* package, String* name) {
    const char* text = fullName.c_str();
    // The last dot splits, so "flash.display.MovieClip" gives "flash.display" and "MovieClip".
    const char* dot = std::strrchr(text, '.');
    *package = dot ? String(text, int(dot - text)) : String("");
    *name = String(dot ? dot + 1 : text);
}

ASClass* symbolClass(AS3Engine* engine, const String& fullName) {
    String package, name;
    splitClassName(fullName, &package, &name);
    return engine->findClass(package, name, true);
}

bool holdsBlock(const MovieDefinitionSub* movie, const abc_def* block) {
    for (const smart_ptr<abc_def>& own : movie->getABCBlocks())
        if (own.get() == block) return true;
    return false;
}

// The symbol classes of a movie's own blocks become classes whose instances are the symbols' clips.
void loadSymbolClasses(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    // Only the earlier loader reads the stream. It runs before the checks below, so it also serves
    // movies that are not ActionScript 3.
    if (plainSymbolClassLoader()) plainSymbolClassLoader()(in, tagCode, movie);
    Player* player = movie->getPlayer();
    if (!player || !player->isAS3() || !movie->is(CLASS_MOVIE_DEF_IMPL)) return;
    AS3Engine* engine = player->getAS3Engine();
    hash<int, String> symbols = static_cast<MovieDefImpl*>(movie)->getSymbolClasses();
    for (const auto& entry : symbols) {
        String package, name;
        splitClassName(entry.value, &package, &name);
        ASPackage* home = engine->findPackage(package, true);
        ASClass* klass = home->findClass(name, false);
        instance_info* record = klass ? klass->getInstanceRecord() : nullptr;
        // Names without a bytecode record are passed over, and so are classes already wrapped,
        // which keeps a repeated tag from wrapping twice.
        if (!record || dynamic_cast<ASSymbolClass*>(klass)) continue;
        // Blocks are compared by identity: a class that another movie's block declared keeps its
        // registration.
        if (!holdsBlock(movie, record->abc.get())) {
            logMsg("symbol class already registered by another abc file: %s\n", entry.value.c_str());
            continue;
        }
        home->registerClass(
            new ASSymbolClass(player, klass->getSuperClass(), entry.key, name, entry.value, record));
    }
}

void firstAdvance(SpriteInstance* clip, AS3Engine* engine) {
    if (!clip->getClassLink()) {
        if (ASClass* movieClip = engine->findClass(String("flash.display"), String("MovieClip"), true))
            clip->setClassLink(movieClip);
    }
    Character* root = clip->getRootMovie();
    CharacterDef* definition = root ? root->getCharacterDef() : nullptr;
    if (!definition || !definition->is(CLASS_MOVIE_DEF_IMPL)) return;
    auto* movie = static_cast<MovieDefImpl*>(definition);
    const array<smart_ptr<abc_def>>& blocks = movie->getABCBlocks();
    if (blocks.empty()) return;
    // Scripts run below may drop other references to the clip, so one is held until the end.
    const smart_ptr<ASObject> held(clip);
    const bool isRoot = root == clip;
    // The entry script of the last block runs before the class lookup and only for the root clip.
    if (isRoot)
        if (AS3Function* entry = blocks.back()->getEntryPoint())
            call_in_fresh_environment(clip, entry, kEntryScriptName);
    String className;
    // The root is looked up under 0 instead of its own id: with {0: "Main", 5: "Ball"} the root
    // becomes a Main and a clip with id 5 a Ball.
    if (!movie->getSymbolClasses().get(isRoot ? kMainTimeline : clip->getId(), &className)) return;
    ASClass* klass = symbolClass(engine, className);
    if (!klass) return;
    klass->initializeInstance(clip);
    if (ASFunction* constructor = klass->getConstructorFunction())
        call_in_fresh_environment(clip, constructor, klass->getName().c_str());
}

void firstAdvance(SpriteInstance* clip) {
    firstAdvance(clip, clip->getPlayer()->getAS3Engine());
}

void enterFrame(SpriteInstance* clip) {
    if (ASEvent* event = clip->getPlayer()->getAS3Engine()->getEvent(String(kEnterFrame)))
        clip->dispatchEvent(event);
}

} // namespace

void installAS3Movies() {
    SpriteInstance::setAS3Hooks({&firstAdvance, &enterFrame});
}

void registerAS3Loaders() {
    TagLoader existing = nullptr;
    if (getTagLoader(kDoAbcTag, &existing)) return;
    registerTagLoader(kDoAbcTag, &loadAbc);
    registerTagLoader(kDoAbcPlainTag, &loadAbc);
    TagLoader plain = nullptr;
    // Storing loadSymbolClasses as its own predecessor would make it call itself without end.
    if (getTagLoader(kSymbolClassTag, &plain) && plain != &loadSymbolClasses)
        plainSymbolClassLoader() = plain;
    registerTagLoader(kSymbolClassTag, &loadSymbolClasses);
}

} // namespace plume
