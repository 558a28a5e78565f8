#pragma once

#include "lumora/core/EngineFactory.h"

// The game's engine-object factory: the scene manager the device creates is a GameSceneManager.
// The program's one instance lives in the device wrapper's unit.
class GameEngineFactory : public lumora::CEngineFactory {
public:
    boost::intrusive_ptr<lumora::scene::CSceneManager>
    createSceneManager(const boost::intrusive_ptr<lumora::video::IVideoDriver>& driver,
                       const boost::intrusive_ptr<lumora::io::IFileSystem>& fileSystem) override;
};
