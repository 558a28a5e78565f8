#pragma once

#include <cstddef>
#include <cstdint>

struct lua_State;
struct lua_Debug;

// What one Lua state may take: memory up to a cap, and for each call from the host an instruction
// budget, counted by a hook. Either ends in a Lua error of the call, which the host reports; a pcall of
// the script's own cannot hold on to it, since every instruction after it raises the error again.
class LuaLimits {
public:
    // The game's scripts hold well under a megabyte each; the sixteen states of a battle of three
    // fights and the island's other scripts, all at this cap, would still fit in a device's memory.
    // Past it a script gets "not enough memory".
    static constexpr size_t kMemoryCap = size_t(16) << 20;
    // About ten milliseconds of this interpreter (some hundred million instructions a second): over
    // half a frame at 60 frames a second, and hundreds of times what any of the game's callbacks or
    // files runs.
    static constexpr int32_t kInstructionBudget = 1000000;
    // The hook counts in steps of this many instructions.
    static constexpr int kHookInterval = 1000;

    LuaLimits() = default;
    LuaLimits(const LuaLimits&) = delete;
    LuaLimits& operator=(const LuaLimits&) = delete;

    // A new state on the game's allocator under these limits, which must outlive it; null when Lua
    // cannot make one.
    lua_State* Open();
    static LuaLimits& Of(lua_State* state);

    size_t GetMemoryInUse() const { return used_; }
    // Inside a call of the host's into the script (a file run, a callback).
    bool InCall() const { return callDepth_ > 0; }

    // Work that a library function does in C, where the hook counts nothing, charged to the call's
    // budget as this many instructions: past the budget, or on a thread asked to end, it raises the
    // hook's error (from the script's own frames only, never across the host's).
    static void Spend(lua_State* state, int64_t instructions);

    // What a scope encloses: the host's own lua_load or lua_pcall, where Lua errors raised inside end
    // (the outermost one starts a new budget); or the host's C++ frames that a script's call of a
    // registered function runs, where a Lua error would skip their destructors, so none is raised
    // while they run (memory may pass the cap by what they push).
    enum class Frames { ProtectedCall, HostCode };
    class Scope {
    public:
        Scope(lua_State* state, Frames frames);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LuaLimits& limits_;
        bool errorsCaught_;
        bool call_;
    };

private:
    static void* Allocate(void* limits, void* block, size_t oldSize, size_t newSize);
    static void CountInstructions(lua_State* state, lua_Debug* frame);
    void StartBudget();

    lua_State* main_ = nullptr;
    size_t used_ = 0;
    int64_t spent_ = 0;
    int callDepth_ = 0;
    // A protected call of the host's is the nearest frame that catches a Lua error.
    bool errorsCaught_ = false;
};
