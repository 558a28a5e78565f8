#include "plume/as2/ActionRunner.h"

#include "plume/display/Character.h"
#include "plume/player/Player.h"
#include "plume/script/ASObject.h"
#include "plume/script/PermanentStringCache.h"
#include "plume/script/ScriptLimits.h"

#include <cstring>
#include <utility>

namespace plume {

namespace {

constexpr int kRecordHeader = 3;

const ActionTable& actionTable() {
    static const ActionTable table = [] {
        ActionTable t;
        addLoopActions(t);
        addArithmeticActions(t);
        addStringActions(t);
        addVariableActions(t);
        addObjectActions(t);
        addCallActions(t);
        addMovieActions(t);
        return t;
    }();
    return table;
}

} // namespace

ActionRunner::ActionRunner(ActionBuffer& buffer, ASEnvironment* env, int32_t start, int32_t length,
                           ASValue* result, const WithStack& with, bool isFunction2)
    : buffer_(buffer), env_(env), start_(start), base_(env->stackSize()), result_(result), with_(with),
      entryTarget_(env->getTarget()), entryObject_(env->getTargetObject()), isFunction2_(isFunction2) {
    const int64_t end = int64_t(start) + (length > 0 ? length : 0);
    end_ = int32_t(end < buffer.size() ? end : buffer.size());
}

ActionRunner::~ActionRunner() = default;

void ActionRunner::run() {
    const ActionTable& table = actionTable();
    Player* movie = player();
    const ScriptRunScope scope(movie ? &movie->scriptLimits() : nullptr);
    if (!scope.runs()) return;
    for (pc_ = start_; pc_ >= start_ && pc_ < end_;) {
        if (!scriptInTime()) {
            // What a stopped script was working on goes: the environment outlives the run.
            env_->dropTo(base_);
            break;
        }
        while (!with_.empty() && pc_ >= with_.back().blockEnd)
            with_.pop_back();
        const uint8_t* code = buffer_.data();
        const uint8_t action = code[pc_];
        if (action & kHasOperands) {
            if (pc_ + kRecordHeader > buffer_.size()) break;
            const int32_t length = code[pc_ + 1] | (code[pc_ + 2] << 8);
            next_ = pc_ + kRecordHeader + length;
            operandEnd_ = next_ < buffer_.size() ? next_ : buffer_.size();
        } else {
            next_ = pc_ + 1;
            operandEnd_ = next_;
        }
        if (ActionHandler handler = table.handlers[action]) handler(*this);
        if (action == kEndAction) return; // the target SetTarget chose stays
        pc_ = next_;
    }
    env_->setTarget(entryObject_.get());
}

void ActionRunner::slideInUndefined(int count) {
    const int missing = count - available();
    const int size = env_->stackSize();
    for (int i = 0; i < missing; ++i)
        env_->push(ASValue());
    for (int i = size + missing - 1; i >= base_ + missing; --i)
        env_->bottom(i) = std::move(env_->bottom(i - missing));
    for (int i = base_; i < base_ + missing; ++i)
        env_->bottom(i).setUndefined();
}

void ActionRunner::replace(int count, const ASValue& result) {
    // In the deepest operand's place, without a push; copied first, as the result may be one of the
    // operands. A bound property is read into a value of its own first: its getter may use the stack.
    if (count >= 1 && count <= available() && !result.isProperty()) {
        env_->top(count - 1) = result;
        if (count > 1) env_->dropTo(env_->stackSize() - (count - 1));
        return;
    }
    ASValue kept(result);
    drop(count);
    env_->push(std::move(kept));
}

int ActionRunner::countBelow(int depth, double requested) const {
    const int32_t count = toInt32(requested);
    const int there = available() - depth;
    if (count < 0) return 0;
    return count < there ? count : (there > 0 ? there : 0);
}

ASValue* ActionRunner::registerAt(int number) {
    if (isFunction2_) {
        array<ASValue>& registers = env_->localRegisters();
        if (number < 0 || number >= env_->registerFileSize() || number >= registers.size()) return nullptr;
        return &registers[registers.size() - 1 - number];
    }
    if (number < 0 || number >= ASEnvironment::kGlobalRegisters) return nullptr;
    return &env_->globalRegister(number);
}

const String& ActionRunner::nameAt(int depth, String& buffer) {
    const ASValue& value = at(depth);
    const String* permanent = value.getPermanentString();
    // As a C string a text ends at its first zero byte: one with a zero inside is cut there.
    if (permanent && !permanent->hasZeroInside()) return *permanent;
    buffer = value.toString();
    return buffer;
}

const String* ActionRunner::intern(const String& text) const {
    Player* player = env_->getPlayer();
    return player ? player->getStrings().get(text) : processStrings().get(text);
}

// A name the sites do not take never fills one, so that a hit asks nothing of the name.
ActionSite* ActionRunner::fillSite(ActionSite& site, ASObject* object, const String* name) {
    if (name->hasZeroInside()) return nullptr;
    site.name = name;
    site.pathFree = !name->hasPathSeparator();
    object->cacheMember(*name, &site.found);
    return &site;
}

void ActionBuffer::execute(ASEnvironment* env) {
    execute(env, 0, size(), nullptr, WithStack(), false);
}

void ActionBuffer::execute(ASEnvironment* env, int32_t start, int32_t length, ASValue* result,
                           const WithStack& with, bool isFunction2) {
    if (!env || start < 0 || start >= size()) return;
    ActionBuffer self(*this); // shares the bytes, which a run may take from this buffer's holder
    ActionRunner runner(self, env, start, length, result, with, isFunction2);
    runner.run();
}

} // namespace plume
