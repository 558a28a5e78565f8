/*
 * Callable script objects: a subclass supplies operator(), which finds this, arguments and result
 * in the FunctionCall, while the base holds the prototype whose members createProto copies into an
 * object.
 */
#pragma once

#include "plume/script/ASObject.h"

namespace plume {

struct FunctionCall;

// A callable object with its "prototype" object.
class ASFunction : public ASObject {
public:
    explicit ASFunction(Player* player);

    bool is(int classId) const override;
    const char* toString() override;
    const char* _typeof() const override { return "function"; }
    bool setStandardMember(int id, const ASValue& value) override;
    bool getStandardMember(int id, ASValue* out) override;
    void clearRefs(int32_t stamp) override;

    virtual void operator()(const FunctionCall& call) = 0;

    ASObject* getPrototype() const { return prototype_.get(); }

protected:
    void markReferences(array<ASObject*>* pending) override;

private:
    // Not in the member table, so enumerate and dump do not show it.
    smart_ptr<ASObject> prototype_;
};

} // namespace plume
