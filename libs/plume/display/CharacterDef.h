#pragma once

#include "plume/base/Rect.h"
#include "plume/base/RefCounted.h"
#include "plume/base/WeakPtr.h"

namespace plume {

class ASFunction;
class ASValue;
class Character;
class Player;
class Stream;

// A definition that places characters: shapes, texts, bitmaps, sprites and movies. Class id 14.
class CharacterDef : public RefCounted {
public:
    explicit CharacterDef(Player* player = nullptr);
    ~CharacterDef() override;

    virtual bool is(int classId) const;
    // The bounds in the definition's own coordinates.
    virtual void getBound(Rect* bound) const { *bound = Rect(); }
    virtual void display(Character* instance) {}
    // Whether a point in the definition's coordinates lies inside what it draws.
    virtual bool pointTestLocal(float x, float y) const { return false; }
    // The CSMTextSettings tag of a text; other definitions ignore it.
    virtual void csmTextSetting(Stream* in, int tagCode) {}
    // A new instance under `parent`: a GenericCharacter of the definition's Player; null without one.
    virtual Character* createCharacterInstance(Character* parent, int id);

    Player* getPlayer() const { return player_.get(); }
    // The class a script registered for the definition's instances (weakly): a function value, else
    // none.
    void setRegisteredClass(const ASValue& value);
    ASFunction* getRegisteredClass() const { return registeredClass_.get(); }
    // Runs the registered ActionScript 2 class's constructor on a new instance, whose prototype becomes
    // the class's; true when one ran. ActionScript 3 classes come with the class machinery.
    bool constructInstanceClass(Character* instance);

private:
    weak_ptr<ASFunction> registeredClass_;
    weak_ptr<Player> player_;
};

} // namespace plume
