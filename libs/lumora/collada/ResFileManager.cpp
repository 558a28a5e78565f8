#include "lumora/collada/ResFileManager.h"

namespace lumora {
namespace collada {
namespace {

CResFileManager* instance = nullptr;

} // namespace

CResFileManager::CResFileManager(CDeviceStub* device) : device_(device) {
    instance = this;
}

CResFileManager::~CResFileManager() {
    if (instance == this) instance = nullptr;
}

CResFileManager* CResFileManager::getInstance() {
    return instance;
}

} // namespace collada
} // namespace lumora
