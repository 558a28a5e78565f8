#pragma once

#include "plume/ASValue.h"
#include "plume/as3/ASClass.h"

namespace plume {

class AS3Engine;
class ASPackage;
class Character;
class ASDisplayObjectContainer;
class SpriteInstance;

// A native class registered in its package; `superClass` may be null.
ASClass* registerNativeClass(ASPackage* package, const char* name, ASClass::Creator creator,
                             NativeFunction constructor, ASClass* superClass);
// The constructor of classes whose instances need no arguments.
void constructNothing(const FunctionCall& call);
void addBuiltinMethods(ASClass* klass, const char* const* names, const NativeFunction* natives, int count);
// A member that only reads, through the native getter.
void addBuiltinGetter(ASClass* klass, const char* name, NativeFunction getter);
// The container's addChild: the child leaves its old parent, keeps its placement and takes the next
// script depth (16384 and up), then gets "added". False when the display tree's depth limit or the
// child's own place above the parent refuses the move (DisplayDepth.h).
bool addChildToContainer(ASDisplayObjectContainer* parent, Character* child);
// StageAlign with its constants and Stage.
void registerStageClasses(ASPackage* display, ASClass* container);
// The call's `this` when it is a sprite or movie clip, otherwise null.
SpriteInstance* thisClip(const FunctionCall& call);
// Sprite's graphics and MovieClip's methods and label members.
void registerClipMembers(ASClass* sprite, ASClass* movieClip);

// The built-in packages, in the order the engine builds them.
ASPackage* createTopLevelPackage(AS3Engine* engine);
void registerEventsPackage(AS3Engine* engine);
void registerDisplayPackage(AS3Engine* engine);
void registerGeomPackage(AS3Engine* engine);
void registerNetPackage(AS3Engine* engine);
void registerTextPackage(AS3Engine* engine);
void registerUtilsPackage(AS3Engine* engine);
void registerFiltersPackage(AS3Engine* engine);
// Milliseconds since the first call in the process (getTimer); the restart is for tests.
int64_t scriptTimerMs();
void restartScriptTimer();
// The Array class of the top-level package.
ASClass* createArrayClass(Player* player);

} // namespace plume
