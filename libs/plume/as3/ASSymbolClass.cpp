/*
 * Makes clips for classes bound to library symbols by searching the root movie's symbol table by
 * class name at each construction. newOp tries the short name first and the full name second, and
 * gives null when neither leads to a movie definition.
 */
#include "plume/as3/ASSymbolClass.h"

#include "plume/display/SpriteInstance.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/script/ClassIds.h"

namespace plume {

namespace {

// The movie definition of the symbol whose class name is `className`, with its id.
MovieDefinition* symbolDefinition(MovieDefImpl* movie, const String& className, int* id) {
    hash<int, String> symbols = movie->getSymbolClasses();
    for (const auto& entry : symbols) {
        // The first entry with the name decides: if its character is absent or no movie
        // definition, the search ends with null, and *id is left untouched.
        if (entry.value != className) continue;
        CharacterDef* definition = movie->getCharacterDef(entry.key);
        if (!definition || !definition->is(CLASS_MOVIE_DEFINITION)) return nullptr;
        *id = entry.key;
        return static_cast<MovieDefinition*>(definition);
    }
    return nullptr;
}

} // namespace

ASSymbolClass::ASSymbolClass(Player* player, ASClass* baseClass, int characterId, const String& name,
                             const String& fullName, instance_info* instanceInfo)
    : ASClass(player, baseClass, name, baseClass ? baseClass->getCreator() : nullptr, ASValue(),
              instanceInfo),
      characterId_(characterId), fullName_(fullName) {}

ASSymbolClass::~ASSymbolClass() = default;

ASObject* ASSymbolClass::newOp(Player* player) {
    Root* root = player ? player->getRoot() : nullptr;
    Character* movieClip = root ? root->getRootMovie() : nullptr;
    CharacterDef* rootDefinition = movieClip ? movieClip->getMovieDefinition() : nullptr;
    // This type check is what permits the static_cast below; a root clip with another kind of
    // definition, or none, yields null.
    if (!rootDefinition || !rootDefinition->is(CLASS_MOVIE_DEF_IMPL)) return nullptr;
    auto* movie = static_cast<MovieDefImpl*>(rootDefinition);
    int id = characterId_;
    MovieDefinition* definition = symbolDefinition(movie, getName(), &id);
    if (!definition) definition = symbolDefinition(movie, fullName_, &id);
    // The id is the table key of the symbol that matched, since symbolDefinition overwrites it
    // whenever it returns a definition.
    return definition ? new SpriteInstance(player, definition, nullptr, nullptr, id) : nullptr;
}

} // namespace plume
