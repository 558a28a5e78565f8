#pragma once

namespace plume {

class ASObject;
class ASValue;

// The AS2 property-by-number access: a standard member when the object answers its id, else the member
// of the property's name. A number outside 0-21 logs and reads undefined or writes nothing.
void getPropertyByNumber(ASValue* result, ASObject* object, int number);
void setPropertyByNumber(ASObject* object, int number, const ASValue& value);

} // namespace plume
