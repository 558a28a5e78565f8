// The display of a machine where no OpenGL ES could be had: every context request fails, so the
// shell reports it and ends.
#include "platform/display/Display.h"

namespace platform {
namespace {

class NullDisplay final : public Display {
public:
    int screenCount() const override { return 1; }
    void setCurrentMode(int, int) override {}
    ScreenInfo screen(int) const override {
        ScreenInfo info;
        info.pointWidth = 320;
        info.pointHeight = 480;
        info.modeWidth = 640;
        info.modeHeight = 960;
        info.scale = 2.0f;
        return info;
    }
    GlContext* createContext(GlApi, GlContext*) override { return nullptr; }
    void destroyContext(GlContext*) override {}
    bool makeCurrent(GlContext* context) override { return context == nullptr; }
    GlContext* currentContext() const override { return nullptr; }
    bool showWindow(int, int, int) override { return true; }
    void hideWindow(int) override {}
    bool allocateDrawableStorage(int, int&, int&) override { return false; }
    bool presentDrawable(int) override { return false; }
    void pumpEvents(DisplayListener&) override {}
    bool readPixels(int, int, std::vector<uint8_t>&) const override { return false; }
    std::string describe() const override { return "no display"; }
};

} // namespace

std::unique_ptr<Display> createNullDisplay() {
    return std::make_unique<NullDisplay>();
}

} // namespace platform
