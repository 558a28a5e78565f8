// Movies run through the game's menu layer: the input as the root menu movie, whose stack the menu
// manager drives, then as the bag and shop movies the shipped root loads. The menus' natives are
// registered as in the game (none reaches a game, as while it loads); the movies advance for a few of
// the menus' frames under taps.
#include "FuzzInput.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/MenuManager.h"
#include "game/ui/common/NativeRegistration.h"
#include "plume/player/Init.h"
#include "plume/render/RenderHandlerLumora.h"
#include "support/PlumeRecordingHost.h"
#include "support/SampleMenus.h"

#include <string>

namespace {

constexpr char kRootFile[] = "menu_root.swf";
constexpr int32_t kFrameMs = 40;
constexpr int kFrames = 8;

void setRootMovieConstant() {
    ConstantsTable& table = ConstantsTable::GetInstance();
    Constant empty;
    empty.SetString("");
    while (table.GetCount() <= size_t(ConstantId::RootMenuMovie))
        table.Append(empty);
    table.GetMutable(ConstantId::RootMenuMovie)->SetString(kRootFile);
}

// The stack as the menu glue drives it while the player taps about.
void play(MenuManager& menus) {
    menus.RootLoadSwf("Loading");
    menus.RootLoadSwf("BagMenu");
    menus.RootLoadSwf("ShopMenu");
    for (int frame = 0; frame < kFrames; ++frame) {
        menus.SendCursorEvent(100 + 40 * frame, 300, frame % 2 == 0);
        menus.Update(kFrameMs);
    }
    menus.PushMenu("menu_options");
    menus.GetNumMenusInStack();
    menus.GetMenuIndexInStack("menu_Bag");
    menus.IsMenuVisible("menu_options");
    menus.Resize(1024, 768);
    menus.RefreshTopBarOfMenu(1, 2, 3, 40, 5);
    menus.PopTopMenu();
    menus.RootUnLoadSwf("BagMenu");
    menus.RootUnLoadSwf("Loading");
    menus.Update(kFrameMs);
}

void run(const std::string& root, const std::string& menu) {
    testsupport::PlumeRecordingHost host;
    host.addFile(kRootFile, root);
    host.addFile("BagMenu.swf", menu);
    host.addFile("ShopMenu.swf", menu);
    host.addFile("HardCashShopMenu.swf", menu);
    plume::InitializationParameters params;
    params.host = &host;
    plume::init(params);
    {
        MenuManager menus(&RegisterMenuNatives);
        play(menus);
    }
    plume::shutdown();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string sampleRoot = testsupport::sampleMenuMovie("menu_root.txt");
    static const std::string sampleBag = testsupport::sampleMenuMovie("BagMenu.txt");
    static const bool constants = (setRootMovieConstant(), true);
    (void)constants;
    const std::string input = fuzzsupport::inputText(data, size);
    run(input, sampleBag);
    run(sampleRoot, input);
    return 0;
}
