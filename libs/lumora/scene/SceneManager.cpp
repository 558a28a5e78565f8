#include "lumora/scene/SceneManager.h"

namespace lumora {
namespace scene {

CSceneManager::CSceneManager(const boost::intrusive_ptr<video::IVideoDriver>& driver,
                             const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                             const boost::intrusive_ptr<ICuller>& culler)
    : driver_(driver), fileSystem_(fileSystem), culler_(culler) {}

CSceneManager::~CSceneManager() = default;

} // namespace scene
} // namespace lumora
