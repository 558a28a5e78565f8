/*
 * Builds the Math object for scripts: a plain ASObject whose constants are set one by one and
 * whose functions come from a table of native handlers. The handlers read their arguments through
 * one helper, compute in double and write a number to the call's result. They keep no state of
 * their own; random draws its numbers from nextRandom.
 */
#include "plume/as2/MathObject.h"

#include "plume/FunctionCall.h"
#include "plume/base/Random.h"
#include "plume/base/String.h"
#include "plume/script/ASObject.h"
#include "plume/script/BuiltinMethods.h"

#include <cmath>

namespace plume {

namespace {

// Divided by this, the generator's numbers reach 1 itself.
constexpr double kRandomRange = 4294967295.0;

// A missing argument becomes NaN, so Math.sin() answers NaN and nothing is read past the arguments
// given.
double arg(const FunctionCall& call, int i) {
    return call.nargs > i ? call.arg(i).toNumber() : NAN;
}

// Turns a one-argument C function, given as the template parameter, into a handler of the type the
// table needs.
template <double (*F)(double)> void unary(const FunctionCall& call) {
    call.result->setNumber(F(arg(call, 0)));
}

void absolute(const FunctionCall& call) {
    call.result->setNumber(std::fabs(arg(call, 0)));
}

void arcTangent2(const FunctionCall& call) {
    call.result->setNumber(std::atan2(arg(call, 0), arg(call, 1)));
}

void power(const FunctionCall& call) {
    call.result->setNumber(std::pow(arg(call, 0), arg(call, 1)));
}

// A NaN in either gives argument 1.
void maximum(const FunctionCall& call) {
    const double a = arg(call, 0), b = arg(call, 1);
    call.result->setNumber(a > b ? a : b);
}

// Comparisons with NaN are false, so the second argument wins here too: min(NaN, 3) gives 3 and
// min(3, NaN) gives NaN.
void minimum(const FunctionCall& call) {
    const double a = arg(call, 0), b = arg(call, 1);
    call.result->setNumber(a < b ? a : b);
}

// Halves go toward positive infinity: 2.5 gives 3, -2.5 gives -2.
void round(const FunctionCall& call) {
    call.result->setNumber(std::floor(arg(call, 0) + 0.5));
}

void random(const FunctionCall& call) {
    call.result->setNumber(nextRandom() / kRandomRange);
}

const BuiltinMethod kFunctions[] = {
    {"abs", absolute},          {"acos", unary<std::acos>},
    {"asin", unary<std::asin>}, {"atan", unary<std::atan>},
    {"cos", unary<std::cos>},   {"sin", unary<std::sin>},
    {"tan", unary<std::tan>},   {"exp", unary<std::exp>},
    {"log", unary<std::log>},   {"sqrt", unary<std::sqrt>},
    {"ceil", unary<std::ceil>}, {"floor", unary<std::floor>},
    {"atan2", arcTangent2},     {"pow", power},
    {"max", maximum},           {"min", minimum},
    {"round", round},           {"random", random},
};

struct Constant {
    const char* name;
    double value;
};

const Constant kConstants[] = {
    {"e", 2.718281828459045},        {"ln2", 0.6931471805599453},    {"log2e", 1.4426950408889634},
    {"ln10", 2.302585092994046},     {"log10e", 0.4342944819032518}, {"pi", 3.141592653589793},
    {"sqrt1_2", 0.7071067811865476}, {"sqrt2", 1.4142135623730951},
};

} // namespace

ASObject* createMathObject(Player* player) {
    ASObject* math = new ASObject(player);
    for (const Constant& constant : kConstants)
        math->builtinMember(String(constant.name), ASValue(constant.value));
    installMethods(math, kFunctions);
    return math;
}

} // namespace plume
