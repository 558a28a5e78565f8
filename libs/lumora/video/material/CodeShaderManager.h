#pragma once

#include "lumora/core/IDedCollection.h"
#include "lumora/io/IReadFile.h"
#include "lumora/video/material/ShaderCode.h"
#include "lumora/video/material/ShaderManager.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace lumora {
namespace io {
class IFileSystem;
} // namespace io

namespace video {

// The shader manager of drivers that build shaders from source: besides the shaders it keeps their
// compiled stages by name, the optional configuration text added to every source ("glsl.config"), and
// the map of a mounted shader pack ("<directory>/file.map"), which says per source, stage, options and
// configuration whether the stored source is preprocessed and whether it discards.
class ICodeShaderManager : public IShaderManager {
public:
    // What a map line says about one source.
    struct SShaderInfo {
        const char* Key = nullptr;
        const char* Name = nullptr;
        bool Preprocessed = false;
        bool HasDiscard = false;

        bool operator<(const SShaderInfo& other) const;
    };

    static constexpr uint16_t kNoCode = 0xFFFF;
    static constexpr uint8_t kFirstFragmentType = 7;

    ~ICodeShaderManager() override;

    // Reads the file once (a missing file is looked for again next time); answers its size, -1 while
    // there is none. Every "^" becomes a line feed.
    int32_t loadConfig(const char* fileName);
    const char* getConfig() const { return config_.get(); }
    // Reads the directory's map once (a missing map is looked for again next time).
    void loadShaderPackMap(const char* directory);
    bool isShaderPackMapLoaded() const { return mapLoaded_; }
    size_t getShaderInfoCount() const { return infos_.size(); }
    // Null without a line for the source.
    const SShaderInfo* findShaderInfo(const char* fileName, uint8_t shaderType, const char* data,
                                      const char* options) const;
    // The name of a compiled stage: file, stage, data text, options and configuration. The stage keeps
    // a vertex and a fragment stage of one file apart.
    std::string makeShaderCodeName(const char* fileName, uint8_t shaderType, const char* data,
                                   const char* options) const;

    boost::intrusive_ptr<IShaderCode> getShaderCode(const char* name) const;
    uint16_t addShaderCode(const boost::intrusive_ptr<IShaderCode>& code);
    uint32_t getShaderCodeCount() const { return codes_.getCount(); }
    // Every compiled stage the manager keeps.
    std::vector<boost::intrusive_ptr<IShaderCode>> getShaderCodes() const;

    // The shaders nobody else holds, then the stages only this manager holds; answers the shader count.
    uint32_t removeUnusedShaders() override;

    static const char* getStageName(uint8_t shaderType) {
        return shaderType < kFirstFragmentType ? "vert" : "frag";
    }

protected:
    ICodeShaderManager() = default;

    // Through the driver's file system; null when there is none or the file is missing.
    virtual boost::intrusive_ptr<io::IReadFile> openFile(const char* name);

private:
    void parseMap();

    core::detail::SIDedCollection<boost::intrusive_ptr<IShaderCode>> codes_;
    std::unique_ptr<char[]> config_;
    std::unique_ptr<char[]> map_;
    int32_t configSize_ = -1;
    std::set<SShaderInfo> infos_;
    bool mapLoaded_ = false;
};

// The whole file as text, terminated; false when fewer bytes than its size arrive.
bool readWholeFile(io::IReadFile& file, std::unique_ptr<char[]>& text, int32_t& size);

} // namespace video
} // namespace lumora
