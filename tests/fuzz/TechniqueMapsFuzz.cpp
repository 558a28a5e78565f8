// Technique-map documents read into the renderer manager of a driver with two renderers, then every
// technique of both looked up under every map and group slot the file named.
#include "FuzzInput.h"

#include "lumora/video/material/MaterialRendererManager.h"
#include "lumora/video/material/TechniqueMapsReader.h"
#include "support/EngineScope.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingVideoDriver.h"

namespace {

constexpr uint8_t kSlots = 4;

uint16_t addRenderer(lumora::video::IVideoDriver& driver,
                     const boost::intrusive_ptr<lumora::video::IShader>& shader, const char* name,
                     std::initializer_list<const char*> techniques) {
    testsupport::RendererBuilder builder;
    for (const char* technique : techniques)
        builder.technique(technique).pass(shader);
    return driver.getMaterialRendererManager().addRenderer(builder.build(&driver, name));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lumora::video;
    static testsupport::EngineScope engine;
    // A driver of its own for each input: it keeps every call it is given.
    testsupport::RecordingVideoDriver driver;
    const boost::intrusive_ptr<IShader> shader(new testsupport::ShaderDouble(1, "flat", &driver));
    const uint16_t renderers[] = {addRenderer(driver, shader, "water", {"Plain", "Fog", "Wave"}),
                                  addRenderer(driver, shader, "rock", {"Plain", "Fog"})};
    if (!readTechniqueMaps(&driver, fuzzsupport::inputFile(data, size, "maps.xml").get(), false)) return 0;
    CMaterialRendererManager& manager = driver.getMaterialRendererManager();
    const CTechniqueMapTables& maps = manager.getTechniqueMaps();
    for (int32_t map = -1; map <= int32_t(maps.getCount(ETMK_MAP)); ++map)
        for (uint16_t id : renderers) {
            const CMaterialRenderer* renderer = manager.getRenderer(id);
            for (uint8_t slot = 0; slot < kSlots; ++slot)
                for (uint8_t technique = 0; technique <= renderer->getTechniqueCount(); ++technique)
                    maps.remap(map, slot, manager.getTechniqueMapOffset(id), renderer->getTechniqueCount(),
                               technique);
        }
    return 0;
}
