/*
 * Builds the scene manager for the device from the driver and file system it is handed, together
 * with a newly made scene graph culler.
 */
#include "engine/device/GameEngineFactory.h"

#include "core/memory/GameNew.h"
#include "engine/scene/GameSceneManager.h"

boost::intrusive_ptr<lumora::scene::CSceneManager>
GameEngineFactory::createSceneManager(const boost::intrusive_ptr<lumora::video::IVideoDriver>& driver,
                                      const boost::intrusive_ptr<lumora::io::IFileSystem>& fileSystem) {
    return GAME_NEW GameSceneManager(driver, fileSystem, GAME_NEW lumora::scene::CSceneGraphCuller());
}
