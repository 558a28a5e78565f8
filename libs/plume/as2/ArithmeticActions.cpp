// Arithmetic, comparison, logic, bitwise and stack actions.
#include "plume/as2/ActionRunner.h"
#include "plume/base/Clock.h"
#include "plume/base/Random.h"
#include "plume/base/String.h"
#include "plume/player/Player.h"

#include <cmath>
#include <cstring>

namespace plume {

namespace {

constexpr int kShiftMask = 255;
constexpr int kWordBits = 32;

// number(second) op number(top), the top converted first.
template <class Op> void numeric(ActionRunner& run, Op op) {
    run.need(2);
    const double top = run.at(0).toNumber();
    const double second = run.at(1).toNumber();
    run.replace(2, op(second, top));
}

template <class Op> void unary(ActionRunner& run, Op op) {
    run.need(1);
    run.replace(1, op(run.at(0).toNumber()));
}

template <class Op> void bitwise(ActionRunner& run, Op op) {
    run.need(2);
    const int32_t top = toInt32(run.at(0).toNumber());
    const int32_t second = toInt32(run.at(1).toNumber());
    run.replace(2, ASValue(double(op(second, top))));
}

void modulo(ActionRunner& run) {
    run.need(2);
    const double top = run.at(0).toNumber();
    const double second = run.at(1).toNumber();
    run.replace(2, top == 0 ? ASValue() : ASValue(std::fmod(second, top)));
}

void add2(ActionRunner& run) {
    run.need(2);
    ASValue& top = run.at(0);
    ASValue& second = run.at(1);
    if (top.isString() || second.isString()) {
        String left, right;
        String joined(second.toString(left));
        joined += top.toString(right);
        run.replace(2, ASValue(joined.c_str()));
        return;
    }
    const double b = top.toNumber();
    const double a = second.toNumber();
    run.replace(2, ASValue(a + b));
}

void equals(ActionRunner& run) {
    run.need(2);
    run.replace(2, ASValue(run.at(1) == run.at(0)));
}

void less(ActionRunner& run) {
    run.need(2);
    const double top = run.at(0).toNumber();
    const double second = run.at(1).toNumber();
    run.replace(2, ASValue(second < top));
}

void less2(ActionRunner& run) {
    run.need(2);
    if (run.at(1).isString()) {
        run.replace(2, ASValue(std::strcmp(run.at(1).toString(), run.at(0).toString()) < 0));
        return;
    }
    less(run);
}

void greater(ActionRunner& run) {
    run.need(2);
    if (run.at(1).isString()) {
        run.replace(2, ASValue(std::strcmp(run.at(1).toString(), run.at(0).toString()) > 0));
        return;
    }
    const double top = run.at(0).toNumber();
    const double second = run.at(1).toNumber();
    run.replace(2, ASValue(second > top));
}

void logicalAnd(ActionRunner& run) {
    run.need(2);
    run.replace(2, ASValue(run.at(1).toBool() && run.at(0).toBool()));
}

void logicalOr(ActionRunner& run) {
    run.need(2);
    run.replace(2, ASValue(run.at(1).toBool() || run.at(0).toBool()));
}

void logicalNot(ActionRunner& run) {
    run.need(1);
    run.replace(1, ASValue(!run.at(0).toBool()));
}

void toInteger(ActionRunner& run) {
    unary(run, [](double x) { return ASValue(double(toInt32(std::floor(x)))); });
}

void randomNumber(ActionRunner& run) {
    run.need(1);
    const int32_t n = toInt32(run.at(0).toNumber());
    const uint32_t range = n > 1 ? uint32_t(n) : 1;
    run.replace(1, ASValue(double(nextRandom() % range)));
}

void getTime(ActionRunner& run) {
    Player* player = run.player();
    run.push(ASValue(double(getTimerMs() - (player ? player->getStartTime() : 0))));
}

void shiftLeft(ActionRunner& run) {
    bitwise(run, [](int32_t value, int32_t by) {
        const int s = by & kShiftMask;
        return s < kWordBits ? int32_t(uint32_t(value) << s) : 0;
    });
}

void shiftRight(ActionRunner& run) {
    bitwise(run, [](int32_t value, int32_t by) {
        const int s = by & kShiftMask;
        return value >> (s < kWordBits ? s : kWordBits - 1);
    });
}

void shiftRightUnsigned(ActionRunner& run) {
    run.need(2);
    const int s = toInt32(run.at(0).toNumber()) & kShiftMask;
    const double number = run.at(1).toNumber();
    const uint32_t value = std::isnan(number) || number <= 0 ? 0
                           : number >= double(UINT32_MAX)    ? UINT32_MAX
                                                             : uint32_t(number);
    const uint32_t shifted = s < kWordBits ? value >> s : 0;
    run.replace(2, ASValue(double(int32_t(shifted))));
}

void pop(ActionRunner& run) {
    run.drop(1);
}

void duplicate(ActionRunner& run) {
    run.need(1);
    run.push(ASValue(run.at(0)));
}

void swap(ActionRunner& run) {
    run.need(2);
    ASValue top(run.at(0));
    run.at(0) = run.at(1);
    run.at(1) = top;
}

} // namespace

void addArithmeticActions(ActionTable& table) {
    table.handlers[0x0A] = [](ActionRunner& r) {
        numeric(r, [](double a, double b) { return ASValue(a + b); });
    };
    table.handlers[0x0B] = [](ActionRunner& r) {
        numeric(r, [](double a, double b) { return ASValue(a - b); });
    };
    table.handlers[0x0C] = [](ActionRunner& r) {
        numeric(r, [](double a, double b) { return ASValue(a * b); });
    };
    table.handlers[0x0D] = [](ActionRunner& r) {
        numeric(r, [](double a, double b) { return ASValue(a / b); });
    };
    table.handlers[0x3F] = modulo;
    table.handlers[0x47] = add2;
    table.handlers[0x50] = [](ActionRunner& r) { unary(r, [](double x) { return ASValue(x + 1); }); };
    table.handlers[0x51] = [](ActionRunner& r) { unary(r, [](double x) { return ASValue(x - 1); }); };
    table.handlers[0x18] = toInteger;
    table.handlers[0x4A] = [](ActionRunner& r) { unary(r, [](double x) { return ASValue(x); }); };
    table.handlers[0x30] = randomNumber;
    table.handlers[0x34] = getTime;
    // Equals2 and StrictEquals are the same loose equality.
    table.handlers[0x0E] = equals;
    table.handlers[0x49] = equals;
    table.handlers[0x66] = equals;
    table.handlers[0x0F] = less;
    table.handlers[0x48] = less2;
    table.handlers[0x67] = greater;
    table.handlers[0x10] = logicalAnd;
    table.handlers[0x11] = logicalOr;
    table.handlers[0x12] = logicalNot;
    table.handlers[0x60] = [](ActionRunner& r) { bitwise(r, [](int32_t a, int32_t b) { return a & b; }); };
    table.handlers[0x61] = [](ActionRunner& r) { bitwise(r, [](int32_t a, int32_t b) { return a | b; }); };
    table.handlers[0x62] = [](ActionRunner& r) { bitwise(r, [](int32_t a, int32_t b) { return a ^ b; }); };
    table.handlers[0x63] = shiftLeft;
    table.handlers[0x64] = shiftRight;
    table.handlers[0x65] = shiftRightUnsigned;
    table.handlers[0x17] = pop;
    table.handlers[0x4C] = duplicate;
    table.handlers[0x4D] = swap;
}

} // namespace plume
