/*
 * Keeps the creators in a function-local static, so registrations during static initialisation
 * find the map built, whatever their order.
 */
#include "engine/save/SaveableObject.h"

std::map<std::string, ClassRegistry::Creator>& ClassRegistry::Get() {
    static std::map<std::string, Creator> creators{{"NULL", &ClassRegistry::CreateNull}};
    return creators;
}

ClassRegistration::ClassRegistration(const std::string& name, ClassRegistry::Creator creator) {
    // A later registration of the same name replaces the earlier one.
    ClassRegistry::Get()[name] = std::move(creator);
}
