#pragma once

#include "lumora/math/Matrix4.h"
#include "lumora/math/Vector2d.h"
#include "lumora/math/Vector4d.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

class BattlefieldInstance;
class BattlefieldTemplate;
class GameServices;

// The battlefield of a battle in the game's managers and scene.

// A battlefield of the template at the transform, kept in the battlefield manager under its name (an
// instance of that name already there stays); none when the manager has no such template.
boost::intrusive_ptr<BattlefieldInstance> CreateBattlefieldInstance(GameServices& game,
                                                                    const std::string& templateId,
                                                                    const lumora::core::matrix4& transform);
// Whether the manager held an instance of the name, which it lets go.
bool RemoveBattlefieldInstance(GameServices& game, const std::string& name);

// The world light (constants entry 22) at the template's light position with its colours.
void PlaceWorldLight(GameServices& game, const BattlefieldTemplate& battlefield);
// The world node of constants entry 109 moved to the point.
void MoveWorldNodeTo(GameServices& game, const lumora::core::vector3df& point);

// A driver-wide shader parameter of the scene's driver, when the driver has it.
void SetGlobalParameter(GameServices& game, const char* name, const lumora::core::vector2df& value);
void SetGlobalParameter(GameServices& game, const char* name, const lumora::core::vector3df& value);
void SetGlobalParameter(GameServices& game, const char* name, const lumora::core::vector4df& value);
