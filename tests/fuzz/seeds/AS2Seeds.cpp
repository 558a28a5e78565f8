// Seeds of the ActionScript 2 interpreter: assembled scripts that touch every group of actions, and
// damaged ones (cut, bad branches, endless recursion, huge counts).
#include "SeedFolders.h"

#include "swf/ActionAssembler.h"

namespace fuzzseeds {

void writeAS2Seeds(const SeedFolders& folders) {
    // Operands are pushed deepest first, with the count and the name on top: in push 5, 1, "f" the
    // call takes the name f, then one argument, then 5. In push "a", 2, 1, 3, 3 the last 3 is the
    // array's length, and "a" stays below for setvariable.
    const std::string everything = swf::assemble(R"(
        constants "x", "trace", "Array"
        push c:0, "3"; push 4; add2; setvariable
        push c:0; getvariable; trace
        push "a", 2, 1, 3, 3; initarray; setvariable
        push 0, "a"; getvariable; push "sort"; callmethod; pop
        function2 f(r1:n) regs=2 flags=preloadThis|preloadArguments { push r:1, 1; subtract; return }
        function g(a, b) { push "a"; getvariable; return }
        push 5, 1, "f"; callfunction; pop
        push "o", "k", 1, 1; initobject; setvariable
        push "o"; getvariable; with { push "k"; getvariable; pop }
        push "hello", 2, 3; stringextract; stringlength; tointeger; pop
        push -8, 40; bitrshift; push 7; modulo; pop
        loop: push "x"; getvariable; push 10; less2; not; if done
        push "x", "x"; getvariable; increment; setvariable; jump loop
        done: geturl "FSCommand:quit", "now"
        push 1; gotoframe2 play; push "/"; settarget2; settarget ""
    )");
    folders.seed("as2_actions", "everything.bin", everything);
    // Prefixes of 1, 8, 15 and so on bytes, so that cuts fall inside actions as well as between
    // them.
    for (size_t cut = 1; cut < everything.size(); cut += 7)
        folders.regression("as2_actions", "cut-" + std::to_string(cut) + ".bin", everything.substr(0, cut));
    folders.regression("as2_actions", "jump-back.bin", swf::assemble("push 1; jump -100; if -3"));
    folders.regression(
        "as2_actions", "recursion.bin",
        swf::assemble(R"(function r() { push 0, "r"; callfunction } push 0, "r"; callfunction)"));
    // Neither loop has a way out. The inner one also grows the stack each turn, and the outer one
    // calls spin again should only the call be given up.
    folders.regression(
        "as2_actions", "endless-loop.bin",
        swf::assemble(
            R"(function spin() { loop: push "x"; jump loop } top: push 0, "spin"; callfunction; jump top)"));
    // Each count is far above what the stack holds. The last line makes an empty object from the
    // 0, which leaves 2000000000 under it as the argument count callmethod takes after "m" and the
    // object.
    folders.regression("as2_actions", "huge-counts.bin",
                       swf::assemble(R"(push 2000000000, "f"; callfunction; push 2000000000; initarray
                                        push 2000000000; initobject; push 2000000000, "Array"; newobject
                                        push 1, 2000000000, 0; initobject; push "m"; callmethod)"));
    // Nothing is pushed first, so these actions find at most what the ones before them left.
    folders.regression(
        "as2_actions", "empty-stack.bin",
        swf::assemble("add2; getmember; setmember; callmethod; newmethod; stringextract; with { pop }"));
}

} // namespace fuzzseeds
