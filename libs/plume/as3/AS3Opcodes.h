/*
 * Gives the ActionScript 3 byte code instructions their numeric values and tells apart those that
 * work on objects and classes. The enum's base type is one byte, so a byte taken from a method
 * body compares directly with an enumerator. The test takes the raw byte, so it also answers for
 * values that have no enumerator.
 */
#pragma once

#include <cstdint>

namespace plume {

// The values are the instruction encoding of the AVM2 format, so they are fixed by the files being
// read and cannot be renumbered. There are gaps between them, so a byte may match no name, and a
// switch over one needs a default.
enum AS3Opcode : uint8_t {
    OP_GETSUPER = 0x04,
    OP_SETSUPER = 0x05,
    OP_NOP = 0x02,
    OP_THROW = 0x03,
    OP_KILL = 0x08,
    OP_LABEL = 0x09,
    // The negated branches jump when the comparison is not true, which includes a NaN operand.
    // OP_IFNLT is therefore not interchangeable with OP_IFGE, which does not jump on NaN.
    OP_IFNLT = 0x0C,
    OP_IFNLE = 0x0D,
    OP_IFNGT = 0x0E,
    OP_IFNGE = 0x0F,
    OP_JUMP = 0x10,
    OP_IFTRUE = 0x11,
    OP_IFFALSE = 0x12,
    OP_IFEQ = 0x13,
    OP_IFNE = 0x14,
    OP_IFLT = 0x15,
    OP_IFLE = 0x16,
    OP_IFGT = 0x17,
    OP_IFGE = 0x18,
    OP_IFSTRICTEQ = 0x19,
    OP_IFSTRICTNE = 0x1A,
    OP_LOOKUPSWITCH = 0x1B,
    OP_POPSCOPE = 0x1D,
    OP_NEXTNAME = 0x1E,
    OP_PUSHNULL = 0x20,
    OP_PUSHUNDEFINED = 0x21,
    OP_NEXTVALUE = 0x23,
    OP_PUSHBYTE = 0x24,
    OP_PUSHSHORT = 0x25,
    OP_PUSHTRUE = 0x26,
    OP_PUSHFALSE = 0x27,
    OP_PUSHNAN = 0x28,
    OP_POP = 0x29,
    OP_DUP = 0x2A,
    OP_SWAP = 0x2B,
    OP_PUSHSTRING = 0x2C,
    OP_PUSHINT = 0x2D,
    OP_PUSHDOUBLE = 0x2F,
    OP_PUSHSCOPE = 0x30,
    OP_HASNEXT2 = 0x32,
    OP_NEWFUNCTION = 0x40,
    OP_CONSTRUCT = 0x42,
    OP_CALLSUPER = 0x45,
    OP_CALLPROPERTY = 0x46,
    OP_RETURNVOID = 0x47,
    OP_RETURNVALUE = 0x48,
    OP_CONSTRUCTSUPER = 0x49,
    OP_CONSTRUCTPROP = 0x4A,
    OP_CALLSUPERVOID = 0x4E,
    OP_CALLPROPVOID = 0x4F,
    OP_NEWOBJECT = 0x55,
    OP_NEWARRAY = 0x56,
    OP_NEWACTIVATION = 0x57,
    OP_NEWCLASS = 0x58,
    OP_NEWCATCH = 0x5A,
    OP_FINDPROPSTRICT = 0x5D,
    OP_FINDPROPERTY = 0x5E,
    OP_GETLEX = 0x60,
    OP_SETPROPERTY = 0x61,
    OP_GETLOCAL = 0x62,
    OP_SETLOCAL = 0x63,
    OP_GETGLOBALSCOPE = 0x64,
    OP_GETSCOPEOBJECT = 0x65,
    OP_GETPROPERTY = 0x66,
    OP_INITPROPERTY = 0x68,
    OP_DELETEPROPERTY = 0x6A,
    OP_GETSLOT = 0x6C,
    OP_SETSLOT = 0x6D,
    OP_CONVERT_I = 0x73,
    OP_CONVERT_U = 0x74,
    OP_CONVERT_D = 0x75,
    OP_CONVERT_B = 0x76,
    OP_COERCE = 0x80,
    OP_COERCE_A = 0x82,
    OP_COERCE_S = 0x85,
    OP_ASTYPELATE = 0x87,
    OP_NEGATE = 0x90,
    OP_INCREMENT = 0x91,
    OP_DECREMENT = 0x93,
    OP_NOT = 0x96,
    OP_BITNOT = 0x97,
    OP_ADD = 0xA0,
    OP_SUBTRACT = 0xA1,
    OP_MULTIPLY = 0xA2,
    OP_DIVIDE = 0xA3,
    OP_MODULO = 0xA4,
    OP_LSHIFT = 0xA5,
    OP_RSHIFT = 0xA6,
    OP_BITAND = 0xA8,
    OP_EQUALS = 0xAB,
    OP_LESSTHAN = 0xAD,
    OP_LESSEQUALS = 0xAE,
    OP_GREATERTHAN = 0xAF,
    OP_GREATEREQUALS = 0xB0,
    OP_ISTYPELATE = 0xB3,
    OP_INCREMENT_I = 0xC0,
    OP_DECREMENT_I = 0xC1,
    OP_INCLOCAL_I = 0xC2,
    // The short forms hold the register in their low two bits: 0xD6 & 3 is 2, so OP_SETLOCAL_2
    // writes register 2.
    OP_GETLOCAL_0 = 0xD0,
    OP_GETLOCAL_1 = 0xD1,
    OP_GETLOCAL_2 = 0xD2,
    OP_GETLOCAL_3 = 0xD3,
    OP_SETLOCAL_0 = 0xD4,
    OP_SETLOCAL_1 = 0xD5,
    OP_SETLOCAL_2 = 0xD6,
    OP_SETLOCAL_3 = 0xD7,
    OP_DEBUG = 0xEF,
    OP_DEBUGLINE = 0xF0,
    OP_DEBUGFILE = 0xF1,
};

// The opcodes that find, read, write, call and construct objects.
inline bool isObjectOpcode(uint8_t op) {
    switch (op) {
    case OP_GETSUPER:
    case OP_SETSUPER:
    case OP_NEXTNAME:
    case OP_NEXTVALUE:
    case OP_HASNEXT2:
    case OP_NEWFUNCTION:
    case OP_CONSTRUCT:
    case OP_CALLSUPER:
    case OP_CALLPROPERTY:
    case OP_CONSTRUCTSUPER:
    case OP_CONSTRUCTPROP:
    case OP_CALLSUPERVOID:
    case OP_CALLPROPVOID:
    case OP_NEWOBJECT:
    case OP_NEWARRAY:
    case OP_NEWACTIVATION:
    case OP_NEWCLASS:
    case OP_NEWCATCH:
    case OP_FINDPROPSTRICT:
    case OP_FINDPROPERTY:
    case OP_GETLEX:
    case OP_SETPROPERTY:
    case OP_GETPROPERTY:
    case OP_INITPROPERTY:
    case OP_DELETEPROPERTY:
    case OP_GETSLOT:
    case OP_SETSLOT:
    // The conversion and tests against a class count as object work too, while OP_COERCE_A and
    // OP_COERCE_S fall to the default.
    case OP_COERCE:
    case OP_ASTYPELATE:
    case OP_ISTYPELATE:
        return true;
    default:
        return false;
    }
}

} // namespace plume
