#include "plume/as2/ASDate.h"

#include "plume/FunctionCall.h"
#include "plume/base/Clock.h"
#include "plume/base/Log.h"
#include "plume/base/String.h"
#include "plume/script/ASEnvironment.h"

namespace plume {

namespace {

using LocalField = int (*)(int64_t seconds);

// The date the method runs on, or null.
ASDate* self(const FunctionCall& call) {
    return call.thisPtr && call.thisPtr->is(ASDate::kClassId) ? static_cast<ASDate*>(call.thisPtr) : nullptr;
}

template <LocalField Field> void localField(const FunctionCall& call) {
    if (ASDate* date = self(call)) call.result->setNumber(Field(date->getSeconds()));
}

void getTime(const FunctionCall& call) {
    if (ASDate* date = self(call))
        call.result->setNumber(double(uint64_t(getTimeMilliseconds(date->getSeconds()))));
}

struct Method {
    const char* name;
    NativeFunction native;
};

const Method kMethods[] = {
    {"getDate", localField<getLocalDate>},
    {"getDay", localField<getLocalDay>},
    {"getFullYear", localField<getLocalFullYear>},
    {"getHours", localField<getLocalHours>},
    {"getMilliseconds", localField<getLocalMilliseconds>},
    {"getMinutes", localField<getLocalMinutes>},
    {"getMonth", localField<getLocalMonth>},
    {"getSeconds", localField<getLocalSeconds>},
    {"getTime", getTime},
    {"getYear", localField<getLocalYear>},
};

} // namespace

ASDate::ASDate(Player* player) : ASObject(player), seconds_(getSystemTime()) {
    for (const Method& method : kMethods) {
        ASValue value;
        value.setCppFunction(method.native);
        builtinMember(String(method.name), value);
    }
}

bool ASDate::is(int classId) const {
    return classId == kClassId || ASObject::is(classId);
}

void dateConstructor(const FunctionCall& call) {
    if (call.nargs > 0) logError("Additional parameters are not supported yet\n");
    call.result->setObject(new ASDate(call.env ? call.env->getPlayer() : nullptr));
}

} // namespace plume
