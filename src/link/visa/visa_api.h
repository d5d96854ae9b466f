#pragma once
// Our VISA layer: the IVI VISA calls the link uses, with their standard names, types and
// constant values, written from the public meaning of each call. Resources are reached
// through back ends chosen by the resource string: "USB<n>::0x<vid>::0x<pid>::<serial>::INSTR"
// over the kernel usbtmc driver, "ASRL<device path>::INSTR" over termios.
#include <cstdint>

using ViUInt32 = unsigned int;
using ViInt32 = int;
using ViUInt16 = unsigned short;
using ViUInt64 = std::uint64_t;
using ViStatus = ViInt32;
using ViObject = ViUInt32;
using ViSession = ViObject;
using ViFindList = ViObject;
using ViAttr = ViUInt32;
using ViAttrState = ViUInt64;
using ViAccessMode = ViUInt32;
using ViBoolean = ViUInt16;
using ViChar = char;
using ViByte = unsigned char;
using ViBuf = ViByte*;
using ViConstBuf = const ViByte*;
using ViConstString = const ViChar*;
using ViConstRsrc = ViConstString;

constexpr ViUInt32 VI_NULL = 0;
constexpr ViBoolean VI_TRUE = 1;
constexpr ViBoolean VI_FALSE = 0;
constexpr ViUInt32 VI_FIND_BUFLEN = 256;
constexpr ViUInt32 VI_TMO_IMMEDIATE = 0;
constexpr ViUInt32 VI_TMO_INFINITE = 0xFFFFFFFFu;

// Completion and error codes: negative means failure.
constexpr ViStatus VI_SUCCESS = 0;
constexpr ViStatus VI_SUCCESS_TERM_CHAR = 0x3FFF0005;
constexpr ViStatus VI_SUCCESS_MAX_CNT = 0x3FFF0006;
constexpr ViStatus VI_ERROR_SYSTEM_ERROR = static_cast<ViStatus>(0xBFFF0000u);
constexpr ViStatus VI_ERROR_INV_OBJECT = static_cast<ViStatus>(0xBFFF000Eu);
constexpr ViStatus VI_ERROR_INV_SESSION = VI_ERROR_INV_OBJECT;
constexpr ViStatus VI_ERROR_INV_EXPR = static_cast<ViStatus>(0xBFFF0010u);
constexpr ViStatus VI_ERROR_RSRC_NFOUND = static_cast<ViStatus>(0xBFFF0011u);
constexpr ViStatus VI_ERROR_INV_RSRC_NAME = static_cast<ViStatus>(0xBFFF0012u);
constexpr ViStatus VI_ERROR_TMO = static_cast<ViStatus>(0xBFFF0015u);
constexpr ViStatus VI_ERROR_NSUP_ATTR = static_cast<ViStatus>(0xBFFF001Du);
constexpr ViStatus VI_ERROR_NSUP_ATTR_STATE = static_cast<ViStatus>(0xBFFF001Eu);
constexpr ViStatus VI_ERROR_IO = static_cast<ViStatus>(0xBFFF003Eu);
constexpr ViStatus VI_ERROR_RSRC_BUSY = static_cast<ViStatus>(0xBFFF0072u);  // held by another program
constexpr ViStatus VI_ERROR_CONN_LOST = static_cast<ViStatus>(0xBFFF00A6u);

// Attributes.
constexpr ViAttr VI_ATTR_SEND_END_EN = 0x3FFF0016;  // default true
constexpr ViAttr VI_ATTR_TERMCHAR = 0x3FFF0018;     // default 0x0A
constexpr ViAttr VI_ATTR_TMO_VALUE = 0x3FFF001A;    // ms; default: see visa::DefaultIoTimeoutMs
constexpr ViAttr VI_ATTR_ASRL_BAUD = 0x3FFF0021;
constexpr ViAttr VI_ATTR_ASRL_DATA_BITS = 0x3FFF0022;
constexpr ViAttr VI_ATTR_ASRL_PARITY = 0x3FFF0023;
constexpr ViAttr VI_ATTR_ASRL_STOP_BITS = 0x3FFF0024;
constexpr ViAttr VI_ATTR_TERMCHAR_EN = 0x3FFF0038;   // default false
constexpr ViAttr VI_ATTR_ASRL_END_IN = 0x3FFF00B3;   // default VI_ASRL_END_TERMCHAR
constexpr ViAttr VI_ATTR_ASRL_END_OUT = 0x3FFF00B4;  // default VI_ASRL_END_NONE

constexpr ViUInt16 VI_ASRL_PAR_NONE = 0;
constexpr ViUInt16 VI_ASRL_PAR_ODD = 1;
constexpr ViUInt16 VI_ASRL_PAR_EVEN = 2;
constexpr ViUInt16 VI_ASRL_PAR_MARK = 3;
constexpr ViUInt16 VI_ASRL_PAR_SPACE = 4;
constexpr ViUInt16 VI_ASRL_STOP_ONE = 10;
constexpr ViUInt16 VI_ASRL_STOP_ONE5 = 15;
constexpr ViUInt16 VI_ASRL_STOP_TWO = 20;
constexpr ViUInt16 VI_ASRL_END_NONE = 0;
constexpr ViUInt16 VI_ASRL_END_LAST_BIT = 1;
constexpr ViUInt16 VI_ASRL_END_TERMCHAR = 2;
constexpr ViUInt16 VI_ASRL_END_BREAK = 3;

// viFlush masks.
constexpr ViUInt16 VI_READ_BUF_DISCARD = 4;
constexpr ViUInt16 VI_IO_IN_BUF_DISCARD = 64;

// Opens a resource manager session. Ours never fails.
ViStatus viOpenDefaultRM(ViSession* vi);
// Lists the resources matching expr ("?" any one character, "*" repeats the item before it,
// case-insensitive). desc receives the first (VI_FIND_BUFLEN bytes); retCnt the number found.
// VI_ERROR_RSRC_NFOUND (count 0) when nothing matches.
ViStatus viFindRsrc(ViSession sesn, ViConstString expr, ViFindList* findList, ViUInt32* retCnt, ViChar desc[]);
ViStatus viFindNext(ViFindList findList, ViChar desc[]);
// Opens a resource through the resource manager sesn; *vi is VI_NULL on failure.
ViStatus viOpen(ViSession sesn, ViConstRsrc name, ViAccessMode mode, ViUInt32 openTimeout, ViSession* vi);
// Closes a session, a find list or a resource manager (with every session opened from it).
ViStatus viClose(ViObject vi);
ViStatus viSetAttribute(ViObject vi, ViAttr attr, ViAttrState value);
ViStatus viGetAttribute(ViObject vi, ViAttr attr, void* value);
ViStatus viWrite(ViSession vi, ViConstBuf buf, ViUInt32 count, ViUInt32* retCount);
// Reads until the end of a message, the termination character (when enabled), count bytes
// or the time-out (VI_ERROR_TMO; *retCount still tells how much arrived).
ViStatus viRead(ViSession vi, ViBuf buf, ViUInt32 count, ViUInt32* retCount);
// With VI_READ_BUF_DISCARD or VI_IO_IN_BUF_DISCARD: throws away what has arrived and not
// been read. Other masks do nothing here.
ViStatus viFlush(ViSession vi, ViUInt16 mask);
