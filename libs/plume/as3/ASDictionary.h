#pragma once

#include "plume/base/String.h"
#include "plume/script/ASObject.h"

namespace plume {

// A Dictionary of flash.utils: each key becomes a member name, an object by its whole address
// ("0x" and lower-case hex), so two live objects never share an entry and none is kept alive.
class ASDictionary : public ASObject {
public:
    explicit ASDictionary(Player* player);

    bool getMember(const ASValue& key, ASValue* out) override;
    bool setMember(const ASValue& key, const ASValue& value) override;
    bool deleteMember(const ASValue& key) override;
    using ASObject::deleteMember;
    using ASObject::getMember;
    using ASObject::setMember;

    // The member name of a key.
    static String keyName(const ASValue& key);
};

} // namespace plume
