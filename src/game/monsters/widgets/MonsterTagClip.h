#pragma once

#include "lumora/math/Vector3d.h"

class GameObject3D;
class SwfAnim;

// The steps both monster tags take on their clip of the HUD's pool.

// Texts "tf" and "tf2", the bar with its background "bg" at frame 1, the icon "icon" with its
// holder, bar and icon hidden; tagged with the object's id and type 0.
void BindMonsterTag(SwfAnim& anim, const char* barName, const GameObject3D* object);
// The object's position; a monster below the adult levels is tagged from the ground.
lumora::core::vector3df MonsterTagAnchor(const GameObject3D& object);
// The clip at the screen point of the world point, its texts blank.
void PlaceMonsterTag(SwfAnim& anim, const lumora::core::vector3df& point);
