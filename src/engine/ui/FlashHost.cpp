/*
 * Answers the Flash player's requests for fonts, textures, files and logging, and starts and stops
 * that player. InitFlashPlayer has to run first, since findTexture returns null without the driver
 * it stores. The list of kept textures ties the rest together: findTexture appends to it,
 * ReleaseTextures thins it by name, and FitLoadedImage searches it to decide a clip's scale. A
 * picture must therefore be in the list before its clip can be fitted.
 */
#include "engine/ui/FlashHost.h"
#include "twf/log/Log.h"

#include "core/constants/ConstantsTable.h"
#include "core/localization/CurrentLanguage.h"
#include "core/log/GameLog.h"
#include "lumora/core/Printer.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/TextureManager.h"
#include "plume/ASValue.h"
#include "plume/base/HostInterface.h"
#include "plume/display/Character.h"
#include "plume/fx/CharacterHandle.h"
#include "plume/player/Init.h"
#include "plume/render/RenderHandlerLumora.h"
#include "twf/app/App.h"

#include <optional>
#include <string>

namespace {

constexpr char kShaderPak[] = "data/shaders/plume/plume_shaders.pak";
constexpr char kMenusDotPrefix[] = "menus/.";
constexpr char kMenusPrefix[] = "menus/";
constexpr char kSwfFolderMark[] = "/swf/";
constexpr char kDefaultPictureMark[] = "default";
constexpr double kFullScale = 100.0;

constexpr FlashHost::GlyphCache kStandardCache = {1024, 512, 1.0f};
constexpr FlashHost::GlyphCache kLargeCache = {2048, 1024, 2.0f};
constexpr FlashHost::GlyphCache kSmallCache = {512, 512, 0.5f};
constexpr int32_t kLargeWindowAbove = 1024;
constexpr int32_t kSmallWindowBelow = 960;

struct FontOfLanguage {
    int32_t language;
    const char* path;
};
constexpr FontOfLanguage kFonts[] = {
    {6, "fonts/font_japanese.ttf"},
    {7, "fonts/font_russian.ttf"},
    {8, "fonts/font_korean.ttf"},
    {9, "fonts/font_chinese.ttf"},
};
constexpr char kLatinFont[] = "fonts/font_latin.ttf";

bool startsWith(const std::string& text, const char* prefix) {
    // A text shorter than the prefix compares as unequal, so no length check is needed.
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// Only the longer side counts, so turning the window changes nothing. 1136 by 640 takes the large
// cache, 1024 by 768 the standard one and 800 by 480 the small one; 960 and 1024 themselves are
// both standard.
FlashHost::GlyphCache FlashHost::GlyphCacheForWindow(int32_t width, int32_t height) {
    const int32_t longer = width > height ? width : height;
    if (longer > kLargeWindowAbove) return kLargeCache;
    if (longer < kSmallWindowBelow) return kSmallCache;
    return kStandardCache;
}

FlashHost::FlashHost() = default;

FlashHost::~FlashHost() {
    // The player's host is process-wide: a later game's player must not call into this one.
    if (plume::getHostInterface() == this) plume::setHostInterface(nullptr);
    driver_.reset();
    keptTextures_.clear();
}

void FlashHost::log(int type, const char* text) {
    core::WriteLibraryLine(type == LOG_ERROR ? twf::LogSeverity::Error : twf::LogSeverity::Warning, text);
}

bool FlashHost::getFontFile(const FontRequest&, FontFile* file) {
    const int32_t language = GetCurrentLanguage();
    // A language without an entry in kFonts keeps this default, so a font is named for every
    // request.
    const char* path = kLatinFont;
    for (const FontOfLanguage& font : kFonts)
        if (font.language == language) path = font.path;
    file->path = path;
    file->flag = false;
    return true;
}

lumora::video::ITexture* FlashHost::findTexture(const char* name, Size* size) {
    if (!driver_ || !name) return nullptr;
    lumora::video::CTextureManager& textures = driver_->getTextureManager();
    // The places a picture may be are tried quietly: only a picture found in none is missing.
    std::optional<core::QuietEngineLog> quiet(std::in_place);
    boost::intrusive_ptr<lumora::video::ITexture> found = textures.getTexture(name);
    float scale = 1.0f;
    if (!found) {
        const std::string given = name;
        std::vector<std::string> candidates{given};
        // The longer prefix is tested first because it also begins with the shorter one.
        // "menus/../swf/a.png" becomes "./swf/a.png" here; the other branch would leave
        // "../swf/a.png". The sizeof of each prefix includes the closing null, hence the - 1.
        if (startsWith(given, kMenusDotPrefix))
            candidates.push_back(given.substr(sizeof(kMenusDotPrefix) - 1));
        else if (startsWith(given, kMenusPrefix))
            candidates.push_back(given.substr(sizeof(kMenusPrefix) - 1));
        const ConstantsTable& constants = ConstantsTable::GetInstance();
        const std::pair<std::string, float> folders[] = {
            {constants.Get(ConstantId::AltPictureFolder).GetString(),
             constants.Get(ConstantId::AltPictureScale).GetFloat()},
            {constants.Get(ConstantId::FallbackPictureFolder).GetString(),
             constants.Get(ConstantId::FallbackPictureScale).GetFloat()},
            {std::string(), 1.0f},
        };
        // The full name is tried in each folder before the shortened one, and the first hit ends
        // both loops. A picture in the alternative folder therefore wins over one in the fallback
        // folder or one with no folder.
        for (const std::string& candidate : candidates) {
            for (const auto& folder : folders) {
                // Without a folder the name alone: a leading slash would leave the engine's file system.
                const std::string path = folder.first.empty() ? candidate : folder.first + "/" + candidate;
                found = textures.getTexture(path.c_str());
                if (found) {
                    scale = folder.second;
                    break;
                }
            }
            if (found) break;
        }
    }
    // Quiet mode has to end here, or the warning about a missing picture would be silenced too.
    quiet.reset();
    if (!found) {
        lumora::os::Printer::logWithHint("Could not find texture file", name, lumora::ELL_WARNING);
        return nullptr;
    }
    // Each successful request adds an entry, even for a texture already kept, so the count is of
    // requests and not of distinct textures.
    keptTextures_.push_back(found);
    if (size) {
        // The player is told the size the picture stands for, not its pixel size: 256 pixels from
        // a folder with scale 2 are reported as 512. A picture found directly by its name has
        // scale 1.
        size->textureWidth = int32_t(float(found->getWidth()) * scale);
        size->textureHeight = int32_t(float(found->getSize().Height) * scale);
    }
    // The raw pointer carries a reference of its own for the caller, so the texture outlives a
    // later ReleaseTextures for as long as the caller holds it.
    found->grab();
    return found.get();
}

twf::IOStream* FlashHost::openFile(const char* path, const char*) {
    return plume::openFileStream(path);
}

bool FlashHost::InitFlashPlayer(lumora::io::IFileSystem* fileSystem, lumora::video::IVideoDriver* driver) {
    driver_ = driver;
    // Mounted before plume::init so that the shaders are within reach when the player starts.
    if (fileSystem) fileSystem->addZipFileArchive(kShaderPak, true, true, true);
    plume::InitializationParameters params;
    params.driver = driver;
    params.host = this;
    // Without an app the size stays 0 by 0, which selects the small glyph cache.
    int32_t width = 0, height = 0;
    if (twf::App* app = twf::App::getInstance()) app->getWindowSize(&width, &height, 0);
    const GlyphCache cache = GlyphCacheForWindow(width, height);
    params.glyphCacheWidth = cache.width;
    params.glyphCacheHeight = cache.height;
    params.glyphScale = cache.scale;
    plume::init(params);
    return true;
}

void FlashHost::ReleaseTextures(const char* pattern) {
    if (!pattern) return;
    std::vector<boost::intrusive_ptr<lumora::video::ITexture>> kept;
    for (auto& texture : keptTextures_)
        if (!contains(texture->getName(), pattern)) kept.push_back(texture);
    // Gives up only this host's references; a texture that is also held elsewhere lives on.
    keptTextures_.swap(kept);
}

// The driver is let go last, after the textures and the player that work with it. From then on
// findTexture returns null until InitFlashPlayer runs again.
void FlashHost::Shutdown() {
    keptTextures_.clear();
    plume::shutdown();
    driver_.reset();
}

void FlashHost::FitLoadedImage(plume::Character* clip, const char* pattern) {
    if (!clip || !pattern) return;
    // The first match in the order of loading decides, and the search stops there. With no match
    // the clip keeps its scale.
    for (const auto& texture : keptTextures_) {
        const std::string& name = texture->getName();
        if (!contains(name, pattern)) continue;
        const bool full = contains(name, kDefaultPictureMark) || !contains(name, kSwfFolderMark);
        const double percent =
            full ? kFullScale
                 : double(ConstantsTable::GetInstance().Get(ConstantId::SwfPictureScalePercent).GetInt());
        clip->setNamedMember(plume::String("_xscale"), plume::ASValue(percent));
        clip->setNamedMember(plume::String("_yscale"), plume::ASValue(percent));
        return;
    }
}

plume::Character* LoadFittedPicture(const plume::CharacterHandle& holder, const char* path) {
    if (!path) return nullptr;
    plume::CharacterHandle target = holder;
    plume::Character* loaded = target.loadMovie(path);
    // The cast gives null when no host is set or the host is of another class; the picture is then
    // returned unscaled. A failed load passes through as null, which FitLoadedImage ignores.
    if (auto* host = dynamic_cast<FlashHost*>(plume::getHostInterface())) host->FitLoadedImage(loaded, path);
    return loaded;
}

