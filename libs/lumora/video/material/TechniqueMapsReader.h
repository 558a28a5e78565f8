#pragma once

#include "lumora/video/material/TechniqueMapTables.h"
#include "lumora/xml/IIrrXMLReader.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lumora {
namespace io {
class IReadFile;
} // namespace io

namespace video {

class IVideoDriver;
class CMaterialRenderer;
class CMaterialRendererManager;

// Reads a technique-map document ("LUMORATECHNIQUEMAPS"): the scopes of map, group and renderer
// elements and the rules inside them. An element that fails is logged and skipped up to its end tag;
// only an empty document or one without the root element fails the whole read. What the rules build
// is the subclass's.
class IMaterialTechniqueMapsReader {
public:
    using SMapGroupKey = CTechniqueMapTables::SMapGroupKey;

    static constexpr uint8_t kAllTechniques = 255;
    static constexpr uint16_t kNoRenderer = 0xFFFF;

    IMaterialTechniqueMapsReader(CMaterialRendererManager* manager, IVideoDriver* driver, bool loadFlag);
    virtual ~IMaterialTechniqueMapsReader() = default;

    // False for a document that is not technique maps or whose tables do not fit in memory.
    bool read(io::IXMLReaderUTF8* xml);

protected:
    virtual uint32_t getCount(uint32_t kind) = 0;
    virtual int32_t getOrAddID(uint32_t kind, const std::string& name) = 0;
    virtual void clearNames(uint32_t kind) = 0;
    virtual void beginTables() = 0;
    virtual void selectTable(const SMapGroupKey& key) = 0;
    virtual void leaveTable(uint32_t kind) = 0;
    // A null from name (with technique 255) redirects every technique; the techniques are 255 when
    // the renderer in scope is the wildcard and the names must be resolved per renderer.
    virtual void addRule(const char* fromName, uint8_t from, const char* toName, uint8_t to) = 0;
    virtual void finish() = 0;
    virtual void reportError(const char* text, const char* detail = nullptr);

    CMaterialRendererManager* manager_;
    IVideoDriver* driver_;
    bool loadFlag_;
    int32_t currentMap_ = CTechniqueMapTables::kNone;
    int32_t currentGroup_ = CTechniqueMapTables::kNone;
    uint16_t currentRenderer_ = kNoRenderer;
    bool mapWildcard_ = false;
    bool groupWildcard_ = false;
    bool rendererWildcard_ = false;
    bool error_ = false;
    bool defaultGroupRead_ = false;
    std::string currentElement_;

private:
    enum EAttribute { EA_ID = 0, EA_REF = 1 };
    enum EAttributeResult { EAR_NAME, EAR_WILDCARD, EAR_ERROR };

    bool readDocument(io::IXMLReaderUTF8& xml);
    EAttributeResult readAttribute(io::IXMLReaderUTF8& xml, EAttribute attribute, std::string& name);
    void onStart(io::IXMLReaderUTF8& xml);
    void onEnd(const std::string& element);
    void onScope(io::IXMLReaderUTF8& xml, uint32_t kind);
    void onDefaultGroup(io::IXMLReaderUTF8& xml);
    void onRenderer(io::IXMLReaderUTF8& xml);
    void onRule(io::IXMLReaderUTF8& xml);
    bool inScope(uint32_t kind) const;
    int32_t& current(uint32_t kind) { return kind == ETMK_MAP ? currentMap_ : currentGroup_; }
    bool& wildcard(uint32_t kind) { return kind == ETMK_MAP ? mapWildcard_ : groupWildcard_; }
};

// The manager's reader: builds one remap table per (map, group) pair and hands them to the manager.
class CTechniqueMapsBuilder : public IMaterialTechniqueMapsReader {
public:
    using IMaterialTechniqueMapsReader::IMaterialTechniqueMapsReader;

protected:
    uint32_t getCount(uint32_t kind) override;
    int32_t getOrAddID(uint32_t kind, const std::string& name) override;
    void clearNames(uint32_t kind) override;
    void beginTables() override;
    void selectTable(const SMapGroupKey& key) override;
    void leaveTable(uint32_t kind) override;
    void addRule(const char* fromName, uint8_t from, const char* toName, uint8_t to) override;
    void finish() override;

private:
    std::vector<std::vector<uint8_t>*> targetTables();
    void apply(std::vector<uint8_t>& table, const CMaterialRenderer& renderer, int32_t offset, uint8_t from,
               uint8_t to) const;

    CTechniqueMapTables::Tables tables_;
    CTechniqueMapTables::Tables::iterator currentTable_ = tables_.end();
    uint32_t rowLength_ = 0;
};

// Reads the technique maps of the file through the driver's file system; false when it does not open.
bool loadTechniqueMaps(IVideoDriver* driver, const char* path, bool loadFlag);
// Reads the technique maps of an open file into the driver's renderer manager.
bool readTechniqueMaps(IVideoDriver* driver, io::IReadFile* file, bool loadFlag);

} // namespace video
} // namespace lumora
