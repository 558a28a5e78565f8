#pragma once

#include "plume/as3/AbcDef.h"
#include "plume/base/HashFunctors.h"
#include "plume/script/ASFunction.h"

namespace plume {

class ASPackage;

// An ActionScript 3 class object, native or read from a block. Class ids 45, 5, 0.
class ASClass : public ASFunction {
public:
    using Creator = ASObject* (*)(Player* player);

    // A native class.
    ASClass(Player* player, const String& name, Creator creator, const ASValue& constructor);
    // A class of a block: the super class's creator and builtin methods come along.
    ASClass(Player* player, ASClass* superClass, const String& name, Creator creator,
            const ASValue& constructor, instance_info* instanceRecord);
    ~ASClass() override;

    bool is(int classId) const override;
    const char* toString() override;
    bool getMemberByName(const String& name, ASValue* out) override;
    void operator()(const FunctionCall& call) override;
    void clearRefs(int32_t stamp) override;
    virtual ASObject* newOp(Player* player);

    void addBuiltinMethod(const String& name, const ASValue& value) { builtins_.set(name, value); }
    bool findBuiltinMethod(const String& name, ASValue* out) const { return builtins_.get(name, out); }
    bool findInstanceMember(const String& name, ASValue* out) const override {
        return findBuiltinMethod(name, out);
    }
    void staticInit();
    void initializeInstance(ASObject* object);
    static bool inherits(ASClass* klass, ASClass* target);
    // Installs a native in place of the byte code of a static method of the class.
    static bool setNativeStaticMethod(const weak_ptr<ASClass>& klass, const String& name,
                                      NativeFunction native);
    // The method of that name text and trait kind in the instance traits of this class or above.
    ASFunction* findSuperMethod(const String& name, uint8_t kind);

    const String& getName() const { return name_; }
    ASClass* getSuperClass() const { return superClass_.get(); }
    ASPackage* getPackage() const;
    void setPackage(ASPackage* package);
    instance_info* getInstanceRecord() const { return instanceRecord_.get(); }
    class_info* getClassRecord() const;
    ASFunction* getConstructorFunction() const { return constructor_.get(); }
    void setConstructorFunction(ASFunction* constructor) { constructor_ = constructor; }
    Creator getCreator() const { return creator_; }
    bool isInitialized() const { return initialized_; }
    const array<weak_ptr<ASClass>>& getChain() const { return chain_; }
    void addInterface(ASClass* klass) { interfaces_.push_back(klass); }

protected:
    void markReferences(array<ASObject*>* pending) override;

private:
    String name_;
    Creator creator_;
    smart_ptr<ASFunction> constructor_;
    smart_ptr<instance_info> instanceRecord_;
    smart_ptr<abc_def> abc_; // a class of a block keeps it
    weak_ptr<ASClass> superClass_;
    weak_ptr<ASPackage> package_;
    array<weak_ptr<ASClass>> chain_;
    array<weak_ptr<ASClass>> interfaces_;
    hash<String, ASValue, string_hash_functor> builtins_;
    bool initialized_ = false;
};

} // namespace plume
