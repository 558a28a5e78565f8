#pragma once

#include "plume/base/Hash.h"
#include "plume/base/HashFunctors.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/String.h"
#include "plume/script/ASObject.h"

namespace plume {

class ASClass;

// An ActionScript 3 package: its classes and package-level functions. Class ids 46 and 0.
class ASPackage : public ASObject {
public:
    static constexpr int kClassId = 46;

    ASPackage(Player* player, const String& name);
    ~ASPackage() override;

    bool is(int classId) const override;
    const char* toString() override;
    // A class first (initialised on the way), then a package function; nothing else.
    bool getMemberByName(const String& name, ASValue* out) override;

    void registerClass(ASClass* klass);
    void registerFunction(const String& name, const ASValue& value) { members_.set(name, value); }
    ASClass* findClass(const String& name, bool initialise);
    bool hasMember(const String& name) const { return members_.get(name, nullptr); }
    const String& getName() const { return name_; }

protected:
    void markReferences(array<ASObject*>* pending) override;

private:
    hash<String, smart_ptr<ASClass>, string_hash_functor> classes_;
    hash<String, ASValue, string_hash_functor> members_;
    String name_;
};

} // namespace plume
