#pragma once

#include "plume/base/RefCounted.h"
#include "plume/base/SmartPtr.h"

namespace plume {

class ASFunction;
class ASObject;
class ASValue;

// A getter and setter pair installed as a member; either may be missing.
class ASProperty : public RefCounted {
public:
    // Keeps the function of each value.
    ASProperty(const ASValue& getter, const ASValue& setter);
    ~ASProperty() override;

    // Runs the getter with `target` as this; `out` stays as it is without a getter.
    void get(ASObject* target, ASValue* out);
    // Runs the setter with `target` as this and the value as its argument.
    void set(ASObject* target, const ASValue& value);
    // Runs the getter with this taken from a value, without environment.
    void callGetter(const ASValue& thisValue, ASValue* out);
    ASFunction* getGetter() const { return getter_.get(); }
    ASFunction* getSetter() const { return setter_.get(); }

private:
    smart_ptr<ASFunction> getter_;
    smart_ptr<ASFunction> setter_;
};

} // namespace plume
