#include "engine/templates/EntityTemplate.h"

EntityTemplate::EntityTemplate() {
    guid_.GenerateRandomGuid();
}
