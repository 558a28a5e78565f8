/*
 * Makes connection objects whose connect method opens nothing and just checks its argument.
 */
#include "plume/as2/ASNetConnection.h"

#include "plume/script/BuiltinMethods.h"

namespace plume {

namespace {

void connectNetConnection(const FunctionCall& call) {
    // One null argument gives true; no argument, two arguments or another value give false, and a
    // foreign this leaves the result untouched.
    if (thisOf<ASNetConnection>(call)) call.result->setBool(call.nargs == 1 && call.arg(0).isNull());
}

} // namespace

ASNetConnection::ASNetConnection(Player* player) : ASObject(player) {
    setNative(this, "connect", &connectNetConnection);
}

bool ASNetConnection::is(int classId) const {
    return classId == kClassId || ASObject::is(classId);
}

void netConnectionConstructor(const FunctionCall& call) {
    call.result->setObject(new ASNetConnection(callerPlayer(call)));
}

} // namespace plume
