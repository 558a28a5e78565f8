#include "plume/as2/ASDate.h"

#include "plume/FunctionCall.h"
#include "plume/base/Clock.h"
#include "plume/base/Log.h"
#include "plume/base/String.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/BuiltinMethods.h"

namespace plume {

namespace {

using LocalField = int (*)(int64_t seconds);

template <LocalField Field> void localField(const FunctionCall& call) {
    if (ASDate* date = thisOf<ASDate>(call)) call.result->setNumber(Field(date->getSeconds()));
}

void getTime(const FunctionCall& call) {
    if (ASDate* date = thisOf<ASDate>(call))
        call.result->setNumber(double(uint64_t(getTimeMilliseconds(date->getSeconds()))));
}

const BuiltinMethod kDateMethods[] = {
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
    installMethods(this, kDateMethods);
}

bool ASDate::is(int classId) const {
    return classId == kClassId || ASObject::is(classId);
}

void dateConstructor(const FunctionCall& call) {
    if (call.nargs > 0) logError("Additional parameters are not supported yet\n");
    call.result->setObject(new ASDate(callerPlayer(call)));
}

} // namespace plume
