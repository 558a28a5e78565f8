#pragma once

#include "plume/ASValue.h"
#include "plume/as2/ActionBuffer.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"
#include "plume/script/NumberConversion.h"

#include <cstdint>
#include <utility>

namespace plume {

class Character;
class String;

// One run of a section of an action buffer: the position, the section's end, its own with-stack and the
// part of the environment's stack it may use. Operands an action lacks read as undefined: the stack is
// never read or popped below the values that were there when the run began. Its time is bounded as
// every script's is (ScriptLimits.h).
class ActionRunner {
public:
    static constexpr int kMaxWithDepth = 8;

    ActionRunner(ActionBuffer& buffer, ASEnvironment* env, int32_t start, int32_t length, ASValue* result,
                 const WithStack& with, bool isFunction2);
    ~ActionRunner();
    ActionRunner(const ActionRunner&) = delete;
    ActionRunner& operator=(const ActionRunner&) = delete;

    void run();

    // Makes sure `count` operands lie above the run's base, undefined ones slid in below the others.
    void need(int count) {
        if (count > available()) slideInUndefined(count);
    }
    // How many values lie above the run's base.
    int available() const { return env_->stackSize() - base_; }
    // The operand `depth` places below the top, after `need`.
    ASValue& at(int depth) { return env_->top(depth); }
    // The stack index of the operand `depth` places below the top.
    int indexOf(int depth) const { return env_->stackSize() - 1 - depth; }
    void drop(int count) { env_->dropTo(env_->stackSize() - (count < available() ? count : available())); }
    void push(const ASValue& value) { env_->push(value); }
    void push(ASValue&& value) { env_->push(std::move(value)); }
    // Pops `count` operands and pushes the result; a result the caller gives up is moved.
    void replace(int count, const ASValue& result);
    void replace(int count, ASValue&& result) {
        // In the deepest operand's place; a bound property is read as a copy of it reads it.
        if (count >= 1 && count <= available() && !result.isProperty()) {
            env_->top(count - 1) = std::move(result);
            if (count > 1) env_->dropTo(env_->stackSize() - (count - 1));
            return;
        }
        replace(count, static_cast<const ASValue&>(result));
    }
    // A count operand as a number of values actually on the stack below it.
    int countBelow(int depth, double requested) const;

    ASEnvironment* env() const { return env_; }
    Player* player() const { return env_->getPlayer(); }
    const WithStack& with() const { return with_; }
    Character* entryTarget() const { return entryTarget_.get(); }
    ActionBuffer& buffer() { return buffer_; }
    bool isFunction2() const { return isFunction2_; }
    int32_t pc() const { return pc_; }
    int32_t nextPc() const { return next_; }
    void setNextPc(int32_t pc) { next_ = pc; }
    int32_t sectionStart() const { return start_; }
    int32_t sectionEnd() const { return end_; }
    // The operand bytes of the running record and where they end.
    const uint8_t* operands() const { return buffer_.data() + pc_ + 3; }
    int32_t operandLength() const { return operandEnd_ - (pc_ + 3); }
    ASValue* result() const { return result_; }
    WithStack& withStack() { return with_; }

    // A register of the running code: the function's file inside a DefineFunction2 body, else the
    // environment's global ones; null outside them.
    ASValue* registerAt(int number);
    // The operand `depth` places below the top as a name: a string's text, else the empty one. An
    // interned text is used as it is, keeping what it has cached; any other is copied into `buffer`.
    const String& nameAt(int depth, String& buffer);
    // The interned copy of a text in the Player's strings (the process's without a Player).
    const String* intern(const String& text) const;
    // The own member of `object` that an interned name operand names, through this action's site; null
    // when the lookup may end elsewhere or meets a property: the long way decides then.
    ASValue* siteMember(ASObject* object, const ASValue& name) { return plainMember(siteFor(object, name)); }
    // The same for a variable of the target, outside with blocks, local frames and paths.
    ASValue* targetMember(const ASValue& name) {
        if (!with_.empty() || env_->localFrames().size() > 0) return nullptr;
        const ActionSite* site = siteFor(env_->getTargetObject(), name);
        return site && site->pathFree ? plainMember(site) : nullptr;
    }

private:
    void slideInUndefined(int count);
    // This action's site, filled for `object` and the interned name operand when it holds something
    // else; null for a name the sites do not take (not interned, or cut by a zero byte). The hit is
    // inline, the filling apart.
    ActionSite* siteFor(ASObject* object, const ASValue& nameValue) {
        const String* name = nameValue.getPermanentString();
        if (!object || !name) return nullptr;
        ActionSite& site = buffer_.getCode()->siteAt(pc_);
        if (site.name == name && object->isCachedIn(site.found)) return &site;
        return fillSite(site, object, name);
    }
    [[gnu::noinline]] static ActionSite* fillSite(ActionSite& site, ASObject* object, const String* name);
    static ASValue* plainMember(const ActionSite* site) {
        ASValue* member = site ? site->found.member : nullptr;
        return member && !member->isProperty() ? member : nullptr;
    }

    ActionBuffer& buffer_;
    ASEnvironment* env_;
    int32_t start_;
    int32_t end_;
    int32_t pc_ = 0;
    int32_t next_ = 0;
    int32_t operandEnd_ = 0;
    int base_;
    ASValue* result_;
    WithStack with_;
    smart_ptr<Character> entryTarget_;
    // What the run restores at its end: the object the environment worked on, display object or not.
    smart_ptr<ASObject> entryObject_;
    bool isFunction2_;
};

// An action's effect; the loop's own actions and those of each group register here.
using ActionHandler = void (*)(ActionRunner& run);
struct ActionTable {
    ActionHandler handlers[256] = {};
};
void addLoopActions(ActionTable& table);
void addArithmeticActions(ActionTable& table);
void addStringActions(ActionTable& table);
void addVariableActions(ActionTable& table);
void addObjectActions(ActionTable& table);
void addCallActions(ActionTable& table);
void addMovieActions(ActionTable& table);

} // namespace plume
