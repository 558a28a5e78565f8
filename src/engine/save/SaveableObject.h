#pragma once

#include <functional>
#include <map>
#include <string>

class SaveArchive;

// An object stored in a save archive by reference with its class name, so that loading creates it
// again through the class registry.
class SaveableObject {
public:
    virtual ~SaveableObject() = default;
    virtual const char* GetClassName() const = 0;
    virtual void Save(SaveArchive& archive) const = 0;
    virtual void Load(SaveArchive& archive) = 0;
};

// Class name to creator, filled during static initialisation by every class saved by reference;
// "NULL" creates no object.
class ClassRegistry {
public:
    using Creator = std::function<SaveableObject*()>;

    static std::map<std::string, Creator>& Get();
    static SaveableObject* CreateNull() { return nullptr; }
};

// Registers a class at static initialisation: `static ClassRegistration r("Name", [] { return GAME_NEW T;
// });`
struct ClassRegistration {
    ClassRegistration(const std::string& name, ClassRegistry::Creator creator);
};
