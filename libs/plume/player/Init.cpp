/*
 * Starts and stops the library and keeps the one global player context. The context pointer
 * doubles as the started flag: init returns early while it is set, and shutdown clears it so that
 * init can run again. A Player made in between takes a counted reference to the context, which can
 * therefore outlive shutdown until the last such Player goes. A glyph flush goes through the
 * context's Players to reach their text fields.
 */
#include "plume/player/Init.h"

#include "plume/base/HostInterface.h"
#include "plume/display/SpriteInstance.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/player/PlayerContext.h"
#include "plume/player/Root.h"
#include "plume/player/StandardMembers.h"
#include "plume/render/RenderHandlerLumora.h"
#include "plume/script/ClassIds.h"
#include "plume/text/BitmapGlyphProvider.h"
#include "plume/text/EditTextCharacter.h"
#include "plume/text/FreeTypeGlyphProvider.h"

#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"

namespace plume {

namespace {

constexpr const char kPlatformName[] = "IPHONE";

PlayerContext*& context() {
    static PlayerContext* global = nullptr;
    return global;
}

} // namespace

void init(const InitializationParameters& params) {
    if (context()) return;
    setHostInterface(params.host);
    // Without a driver no handler is made, which is why shutdown tests for one before deleting it.
    if (params.driver) {
        RenderHandler* handler = new render_handler_lumora(params);
        setRenderHandler(handler);
        handler->open();
    }
    buildBuiltinMemberTables();
    buildStandardMembers();
    context() = new PlayerContext(params);
    context()->addRef();
}

void shutdown() {
    if (PlayerContext* current = context()) {
        // The global is cleared before the reference is dropped, so code run by the context's
        // destructor can't fetch a dying context.
        context() = nullptr;
        current->dropRef();
    }
    if (RenderHandler* handler = getRenderHandler()) {
        setRenderHandler(nullptr);
        delete handler;
    }
    clearNatives();
    clearStandardMembers();
}

PlayerContext* getPlayerContext() {
    return context();
}

namespace {

// The text fields under the character, depth first.
void collectTextFields(Character* character, std::vector<smart_ptr<EditTextCharacter>>& fields) {
    if (!character) return;
    if (character->is(CLASS_EDIT_TEXT)) fields.push_back(static_cast<EditTextCharacter*>(character));
    if (character->is(CLASS_CONTAINER))
        for (const DisplayObjectInfo& child :
             static_cast<ASDisplayObjectContainer*>(character)->getDisplayList().entries)
            collectTextFields(child.get(), fields);
}

} // namespace

// The fields' glyph records point into the providers' tables: they are emptied before the tables go,
// then laid out again on the faces opened anew.
void flushGlyphCaches(PlayerContext* given) {
    PlayerContext* target = given ? given : context();
    if (!target) return;
    std::vector<smart_ptr<EditTextCharacter>> fields;
    // Fields are found through the display lists under each Player's current Root movie; a Player
    // without a Root adds none.
    for (Player* player : target->getPlayers())
        if (Root* root = player ? player->getRoot() : nullptr)
            collectTextFields(root->getRootMovie(), fields);
    // The smart pointers gathered above keep each field alive until it has been laid out again.
    for (const smart_ptr<EditTextCharacter>& field : fields)
        field->dropGlyphRecords();
    target->getGlyphProvider()->flush();
    target->getBitmapGlyphProvider()->flush();
    for (const smart_ptr<EditTextCharacter>& field : fields)
        field->formatText();
}

const char* getPlatformName() {
    return kPlatformName;
}

twf::IOStream* openFileStream(const char* path) {
    return new twf::FileStream(path, twf::FILE_MODE_READ | twf::FS_LOCATION_BUNDLE);
}

} // namespace plume
