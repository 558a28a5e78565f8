#pragma once

#include "plume/as3/ASClass.h"

namespace plume {

// The class a SymbolClass tag binds to a library symbol: its instances are clips of the symbol.
class ASSymbolClass : public ASClass {
public:
    ASSymbolClass(Player* player, ASClass* baseClass, int characterId, const String& name,
                  const String& fullName, instance_info* instanceInfo);
    ~ASSymbolClass() override;

    // A new clip of the root movie's symbol registered under the class name, else the full name.
    ASObject* newOp(Player* player) override;

    int getCharacterId() const { return characterId_; }
    const String& getFullName() const { return fullName_; }

private:
    int32_t characterId_;
    String fullName_;
};

} // namespace plume
