#pragma once

#include "plume/ASValue.h"
#include "plume/base/Array.h"
#include "plume/base/SmartPtr.h"
#include "plume/script/ASObject.h"

namespace plume {

class AS3Function;
class ASEnvironment;

// One execution of a method body: its locals, value stack and scope stack, where the result goes and
// the environment that receives an exception leaving it.
struct AS3Frame {
    AS3Function* function = nullptr;
    ASValue* locals = nullptr;
    int localCount = 0;
    array<ASValue>* stack = nullptr;
    array<smart_ptr<ASObject>>* scopes = nullptr;
    ASValue* result = nullptr;
    ASEnvironment* env = nullptr;
};

// The object opcodes' helpers (name resolution, property reads, calls), shared by the interpreter.
namespace as3 {

ASObject* findProperty(AS3Function* function, array<smart_ptr<ASObject>>& scopes, int multinameIndex);
// A member of any value through its name id and text; accessors are read, methods bound on request.
void getProperty(const ASValue& value, int nameId, const String& text, ASValue* out, bool bind);
// A member of an object by a run-time key.
void getPropertyByKey(ASObject* object, const ASValue& key, ASValue* out);
void setPropertyByKey(ASObject* object, const ASValue& key, const ASValue& value);

} // namespace as3

} // namespace plume
