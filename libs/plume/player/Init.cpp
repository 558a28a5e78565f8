#include "plume/player/Init.h"

#include "plume/base/HostInterface.h"
#include "plume/player/Natives.h"
#include "plume/player/PlayerContext.h"
#include "plume/player/StandardMembers.h"
#include "plume/render/RenderHandlerLumora.h"
#include "plume/text/BitmapGlyphProvider.h"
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

void flushGlyphCaches(PlayerContext* given) {
    PlayerContext* target = given ? given : context();
    if (!target) return;
    target->getGlyphProvider()->flush();
    target->getBitmapGlyphProvider()->flush();
}

const char* getPlatformName() {
    return kPlatformName;
}

twf::IOStream* openFileStream(const char* path) {
    return new twf::FileStream(path, twf::FILE_MODE_READ | twf::FS_LOCATION_BUNDLE);
}

} // namespace plume
