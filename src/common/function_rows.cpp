/*
 * Holds the table of measurement functions as compile-time data and answers lookups by code,
 * record column and meter-name order. Small arrays of commands, list entries and position rules
 * come first; the rows then point into them, so an entry's position in a list is what links it to
 * the command sent. Consteval checks stop the build when codes, columns or name orders are out of
 * step, and the lookups at the end rely on them. Nothing changes at run time, so pointers and
 * spans handed out stay valid.
 */
#include "function_rows.h"

#include <algorithm>

#include "codes.h"

namespace function_rows {
namespace {

using namespace function_code;

constexpr ClassSet kAll = kAllClasses, k12 = kClasses12, k123 = kClasses123, kNone = kNoClass;
// Value-initialised, so all five pointers are null and a row that uses it keeps the default
// caption in each slot.
constexpr std::array<const char*, kSlotCount> kDefaultCaptions{};
// The null text is what marks a missing bound; the 0 beside it is not a limit of zero.
constexpr UpperLimit kNoLimit{0, nullptr};

// --- command blocks ---
constexpr BlockCommand kDcvBlock[] = {
    {"CONFigure:VOLTage:DC DEF", false}, {"AUTO", false},         {"RATE S", false}, {"FILTer:STATe OFF", true},
    {"INput:IMPedance:AUTO OFF", true},  {"CALC:STAT OFF", false}};
// Apart from their CONFigure and CALC commands, the blocks send what position 0 of the function's
// lists sends: "AUTO" for Range, "RATE S" for Speed. Reordering a list breaks this match unless
// the block changes too.
constexpr BlockCommand kAcvBlock[] = {{"CONFigure:VOLTage:AC DEF", false}, {"AUTO", false}, {"RATE S", false}};
// The filter command is marked true because it is left out on class 4; the other four go to every
// class. kFilterCommands carries the same mark, so a choice in the Filter list is held back there
// too.
constexpr BlockCommand kDciBlock[] = {{"CONFigure:CURRent:DC DEF", false},
                                      {"AUTO", false},
                                      {"RATE S", false},
                                      {"FILTer:STATe OFF", true},
                                      {"CALC:STAT OFF", false}};
constexpr BlockCommand kAciBlock[] = {{"CONFigure:CURRent:AC DEF", false}, {"AUTO", false}, {"RATE S", false}};
// No "AUTO" here: the input lists have no Auto entry, and "RANge 1" is what their position 0 sends
// under kInputRanges.
constexpr BlockCommand kFreqBlock[] = {{"CONFigure:FREQuency", false}, {"RANge 1", false}, {"CALC:STAT OFF", false}};
constexpr BlockCommand kPeriodBlock[] = {{"CONFigure:PERiod", false}, {"RANge 1", false}, {"CALC:STAT OFF", false}};
constexpr BlockCommand kResBlock[] = {
    {"CONFigure:RESistance DEF", false}, {"AUTO", false}, {"RATE S", false}, {"CALC:STAT OFF", false}};
constexpr BlockCommand kContBlock[] = {{"CONFigure:CONTinuity", false}, {"SYSTem:BEEPer:STATe ON", false}};
constexpr BlockCommand kDiodeBlock[] = {{"CONFigure:DIODe", false}, {"SYSTem:BEEPer:STATe ON", false}};
constexpr BlockCommand kCapBlock[] = {{"CONFigure:CAPacitance DEF", false}, {"AUTO", false}, {"CALC:STAT OFF", false}};
// The sensor and unit pair goes out twice in a row.
constexpr BlockCommand kTempBlock[] = {{"CONFigure:TEMPerature:RTD KITS90", false},
                                       {"TEMPerature:RTD:UNIT K", false},
                                       {"CONFigure:TEMPerature:RTD KITS90", false},
                                       {"TEMPerature:RTD:UNIT K", false},
                                       {"RANge 1", false},
                                       {"RANge 1", false},
                                       {"TEMPerature:RTD:SHOW TEMP", false},
                                       {"TEMPerature:RTD:SHOW TEMP", false}};

// --- range lists, by class ---
using SV = std::string_view;
// With "Auto" at position 0, the position of a fixed range is also its number in the command: "6v"
// at position 2 goes out as "RANge 2". An entry inserted in the middle would renumber those after
// it.
constexpr SV kDcv1[] = {"Auto", "600mv", "6v", "60v", "600v", "1000v"};
constexpr SV kDcv2[] = {"Auto", "200mv", "2v", "20v", "200v", "1000v"};
constexpr SV kDcv3[] = {"Auto", "50mv", "500mv", "5v", "50v", "500v", "1000v"};
constexpr SV kDcv4[] = {"Auto", "100mV", "1V", "10V", "100V", "1000V"};
constexpr SV kAcv1[] = {"Auto", "600mv", "6v", "60v", "600v", "750v"};
constexpr SV kAcv2[] = {"Auto", "200mv", "2v", "20v", "200v", "750v"};
constexpr SV kAcv3[] = {"Auto", "500mv", "5v", "50v", "500v", "750v"};
constexpr SV kAcv4[] = {"Auto", "500mV", "5V", "50V", "500V", "750V"};
constexpr SV kDci1[] = {"Auto", "600uA", "6mA", "60mA", "600mA", "6A", "10A"};
constexpr SV kDci2[] = {"Auto", "200uA", "2mA", "20mA", "200mA", "2A", "10A"};
// Serves both DCI and ACI on class 3, so an edit for one function changes the other.
constexpr SV kCurrent3[] = {"Auto", "500uA", "5000uA", "50mA", "500mA", "5A", "10A"};
constexpr SV kDci4[] = {"Auto", "100uA", "1mA", "10mA", "100mA", "1A", "10A"};
constexpr SV kAci1[] = {"Auto", "60mA", "600mA", "6A", "10A"};
constexpr SV kAci2[] = {"Auto", "20mA", "200mA", "2A", "10A"};
constexpr SV kAci4[] = {"Auto", "500uA", "5mA", "50mA", "500mA", "5A", "10A"};
// No "Auto" entry, so position 0 is already a range and the number sent is one higher: "6 V" at
// position 1 gives "RANge 2".
constexpr SV kInput1[] = {"600 mV", "6 V", "60 V", "600 V", "750 V"};
constexpr SV kInput2[] = {"200 mV", "2 V", "20 V", "200 V", "750 V"};
constexpr SV kInput3[] = {"500mv", "5v", "50v", "500v", "750v"};
constexpr SV kRes1[] = {"Auto",         "600\xA6\xB8", "6k\xA6\xB8",  "60k\xA6\xB8",
                        "600k\xA6\xB8", "6M\xA6\xB8",  "60M\xA6\xB8", "100M\xA6\xB8"};
constexpr SV kRes2[] = {"Auto",         "200\xA6\xB8", "2k\xA6\xB8",  "20k\xA6\xB8",
                        "200k\xA6\xB8", "2M\xA6\xB8",  "10M\xA6\xB8", "100M\xA6\xB8"};
// Ends at position 6, while the other three resistance lists reach 7; the last position in
// kAutoThen7 has no entry here to select it.
constexpr SV kRes3[] = {"Auto",         "500\xA6\xB8", "5k\xA6\xB8", "50k\xA6\xB8",
                        "500k\xA6\xB8", "5M\xA6\xB8",  "50M\xA6\xB8"};
constexpr SV kRes4[] = {"Auto",         "100\xA6\xB8", "1k\xA6\xB8",  "10k\xA6\xB8",
                        "100k\xA6\xB8", "1M\xA6\xB8",  "10M\xA6\xB8", "100M\xA6\xB8"};
// On comes first here, but Off comes first in kOffOn. The two can't be exchanged: kBeeperRanges
// turns the beeper on at position 0, while kFilterCommands turns the filter off there.
constexpr SV kOnOff[] = {"On", "Off"};
constexpr SV kCap12[] = {"Auto", "2 nF", "20 nF", "200 nF", "2 uF", "20 uF", "200 uF", "10 mF"};
constexpr SV kCap3[] = {"Auto", "50 nF", "500 nF", "5 uF", "50 uF", "500 uF", "5 mF", "50 mF"};
constexpr SV kCap4[] = {"Auto", "50nF", "500nF", "5uF", "50uF", "500uF", "5mF", "50mF"};
// Fourteen sensors at positions 0 to 13, the span kSensorRanges covers; a fifteenth would need its
// last position raised.
constexpr SV kSensors12[] = {"KITS90", "NITS90", "EITS90", "JITS90", "TITS90", "SITS90", "RITS90",
                             "BITS90", "W5/26",  "W3/25",  "PT100",  "PT10",   "Cu100",  "Cu50"};
// The same sensor has another number on these classes: "PT100" is at position 1 and goes out as
// "RANge 2", where kSensors12 has it at position 10 and sends "RANge 11".
constexpr SV kSensors34[] = {"KITS90", "PT100"};

// --- Speed, Filter, Input Z and Rel lists, the same on every class ---
constexpr EntryList kNoEntries;
constexpr SV kRates[] = {"Low", "Mid", "High"};
constexpr SV kOffOn[] = {"Off", "On"};
constexpr SV kImpedances[] = {"10M", "10G"};
constexpr SV kTempDisplays[] = {"All", "Temp Val", "Meas Val"};
constexpr SV kTempUnits[] = {"K", "\xA1\xE6", "\xA8\x48"};

// --- what the Range entries send ---
using C = Condition;
using Z = InputZEffect;
// Auto and the two lowest ranges enable the Input Z slot, the higher ones disable it. On class 1
// the border lies between "6v" at position 2 and "60v" at position 3. Position 6 exists only in
// kDcv3, and its command carries the Class3Visa condition.
constexpr RangeRow kDcvRanges[] = {{0, 0, "AUTO", 0, C::Always, Z::Enable},
                                   {1, 2, nullptr, 0, C::Always, Z::Enable},
                                   {3, 5, nullptr, 0, C::Always, Z::Disable},
                                   {6, 6, nullptr, 0, C::Class3Visa, Z::Disable}};
// Fits lists of six entries. The null command in the second row means "RANge n" with offset 0, so
// positions 1 to 5 send the numbers 1 to 5.
constexpr RangeRow kAutoThen5[] = {{0, 0, "AUTO", 0, C::Always, Z::None}, {1, 5, nullptr, 0, C::Always, Z::None}};
constexpr RangeRow kAutoThen6[] = {{0, 0, "AUTO", 0, C::Always, Z::None}, {1, 6, nullptr, 0, C::Always, Z::None}};
constexpr RangeRow kAutoThen7[] = {{0, 0, "AUTO", 0, C::Always, Z::None}, {1, 7, nullptr, 0, C::Always, Z::None}};
// Positions 5 and 6 have a row of their own because they carry a condition; on classes 1 and 2 the
// list stops at 4 and does not reach them.
constexpr RangeRow kAciRanges[] = {{0, 0, "AUTO", 0, C::Always, Z::None},
                                   {1, 4, nullptr, 0, C::Always, Z::None},
                                   {5, 6, nullptr, 0, C::Class34Visa, Z::None}};
constexpr RangeRow kInputRanges[] = {{0, 4, nullptr, 1, C::Always, Z::None}};
constexpr RangeRow kBeeperRanges[] = {{0, 0, "SYSTem:BEEPer:STATe ON", 0, C::Always, Z::None},
                                      {1, 1, "SYSTem:BEEPer:STATe OFF", 0, C::Always, Z::None}};
constexpr RangeRow kSensorRanges[] = {{0, 13, nullptr, 1, C::Always, Z::None}};

constexpr ChoiceCommands kNoCommands{};
constexpr ChoiceCommands kRateCommands{{"RATE S", "RATE M", "RATE F"}, false};
// Two choices in an array of three: the null fills the place past the end of the list. The true
// withholds both commands from a class 4 meter.
constexpr ChoiceCommands kFilterCommands{{"FILTer:STATe OFF", "FILTer:STATe ON", nullptr}, true};
constexpr ChoiceCommands kInputZCommands{{"INput:IMPedance:AUTO OFF", "INput:IMPedance:AUTO ON", nullptr}, true};
constexpr ChoiceCommands kTempShowCommands{
    {"TEMPerature:RTD:SHOW TEMP", "TEMPerature:RTD:SHOW TEMP", "TEMPerature:RTD:SHOW MEAS"}, false};
// Used as the filter commands of the Temp row, but with the flag false, since class 4 has that
// slot enabled for Temp.
constexpr ChoiceCommands kTempUnitCommands{
    {"TEMPerature:RTD:UNIT K", "TEMPerature:RTD:UNIT C", "TEMPerature:RTD:UNIT F"}, false};

// --- the Dual list on classes 1 and 2 ---
constexpr int kDcvSecondary[] = {Acv, Dci, Aci};
// Freq is offered beside the two AC functions alone, and kFreqSecondary mirrors that with Acv and
// Aci. Each code in these lists needs a secondaryName in its own row; Period has a null one, so
// adding it here takes a name as well.
constexpr int kAcvSecondary[] = {Dcv, Dci, Aci, Freq};
constexpr int kDciSecondary[] = {Dcv, Acv, Aci};
constexpr int kAciSecondary[] = {Dcv, Acv, Dci, Freq};
constexpr int kFreqSecondary[] = {Acv, Aci};

// Position matters throughout: slotClasses runs Range, Speed, Filter, Input Z, Rel, and otherLists
// is the same without Range. In the Dci row {kAll, kAll, k12, kNone, kAll} thus enables Filter on
// classes 1 and 2 and Input Z on none. The exceptions part the Range caption from its list: Freq
// and Period enable it on class 3, where the list is disabled, and Cap disables it on class 4,
// where the list is enabled. Designated initialisers must keep the order of the struct's members
// to compile.
constexpr FunctionRow kRows[] = {
    {.code = Dcv,
     .name = "DCV",
     .button = IDC_DCV,
     .block = {kDcvBlock, 4},
     .available = {{kAll, kAll, k12, k12, kAll}, k12, kAll, k12, kAll},
     .exception = kNoException,
     .captions = kDefaultCaptions,
     .rangeLists = {kDcv1, kDcv2, kDcv3, kDcv4},
     .otherLists = {kRates, kOffOn, kImpedances, kOffOn},
     .class3EmptySlots = SlotBit(kFilterSlot) | SlotBit(kInputZSlot),
     .ranges = kDcvRanges,
     .speed = kRateCommands,
     .filter = kFilterCommands,
     .inputZ = kInputZCommands,
     .rel = true,
     .secondaryChoices = kDcvSecondary,
     .frequencyOnSmallClasses = false,
     .secondaryName = "VOLTage:DC",
     .initialLimitText = "0.000v",
     .upperLimit = {1000.0f, "1000"},
     .meterName = "VOLT",
     .meterNameOrder = 2,
     .statisticsUnit = "V",
     .unitFamily = BaseUnit::Volt,
     .recordColumn = 0,
     .inDualLayout = true,
     .recordUnit = "V"},
    {.code = Acv,
     .name = "ACV",
     .button = IDC_ACV,
     .block = {kAcvBlock, 4},
     .available = {{kAll, kAll, kNone, kNone, kAll}, kAll, kAll, k12, kAll},
     .exception = kNoException,
     .captions = kDefaultCaptions,
     .rangeLists = {kAcv1, kAcv2, kAcv3, kAcv4},
     .otherLists = {kRates, kNoEntries, kNoEntries, kOffOn},
     .class3EmptySlots = 0,
     .ranges = kAutoThen5,
     .speed = kRateCommands,
     .filter = kNoCommands,
     .inputZ = kNoCommands,
     .rel = true,
     .secondaryChoices = kAcvSecondary,
     .frequencyOnSmallClasses = true,
     .secondaryName = "VOLTage:AC",
     .initialLimitText = "0.000v",
     .upperLimit = {750.0f, "750"},
     .meterName = "VOLT AC",
     .meterNameOrder = 1,
     .statisticsUnit = "V",
     .unitFamily = BaseUnit::Volt,
     .recordColumn = 1,
     .inDualLayout = true,
     .recordUnit = "V"},
    {.code = Dci,
     .name = "DCI",
     .button = IDC_DCI,
     .block = {kDciBlock, 4},
     .available = {{kAll, kAll, k12, kNone, kAll}, k12, kNone, k12, kAll},
     .exception = kNoException,
     .captions = kDefaultCaptions,
     .rangeLists = {kDci1, kDci2, kCurrent3, kDci4},
     .otherLists = {kRates, kOffOn, kNoEntries, kOffOn},
     .class3EmptySlots = SlotBit(kFilterSlot),
     .ranges = kAutoThen6,
     .speed = kRateCommands,
     .filter = kFilterCommands,
     .inputZ = kNoCommands,
     .rel = true,
     .secondaryChoices = kDciSecondary,
     .frequencyOnSmallClasses = false,
     .secondaryName = "CURRent:DC",
     .initialLimitText = "0.000A",
     .upperLimit = {10.0f, "10"},
     .meterName = "CURR",
     .meterNameOrder = 4,
     .statisticsUnit = "A",
     .unitFamily = BaseUnit::Ampere,
     .recordColumn = 2,
     .inDualLayout = true,
     .recordUnit = "A"},
    {.code = Aci,
     .name = "ACI",
     .button = IDC_ACI,
     .block = {kAciBlock, 4},
     .available = {{kAll, kAll, kNone, kNone, kAll}, kAll, kNone, k12, kAll},
     .exception = kNoException,
     .captions = kDefaultCaptions,
     .rangeLists = {kAci1, kAci2, kCurrent3, kAci4},
     .otherLists = {kRates, kNoEntries, kNoEntries, kOffOn},
     .class3EmptySlots = 0,
     .ranges = kAciRanges,
     .speed = kRateCommands,
     .filter = kNoCommands,
     .inputZ = kNoCommands,
     .rel = true,
     .secondaryChoices = kAciSecondary,
     .frequencyOnSmallClasses = true,
     .secondaryName = "CURRent:AC",
     .initialLimitText = "0.000A",
     .upperLimit = {10.0f, "10"},
     .meterName = "CURR AC",
     .meterNameOrder = 3,
     .statisticsUnit = "A",
     .unitFamily = BaseUnit::Ampere,
     .recordColumn = 3,
     .inDualLayout = true,
     .recordUnit = "A"},
    {.code = Freq,
     .name = "Freq",
     .button = IDC_FREQ,
     .block = {kFreqBlock, 4},
     .available = {{k12, kNone, kNone, kNone, kAll}, k12, kNone, k12, kAll},
     .exception = {kClass3, IDC_RANGE_LABEL, true},
     .captions = kDefaultCaptions,
     .rangeLists = {kInput1, kInput2, kInput3, kNoEntries},
     .otherLists = {kNoEntries, kNoEntries, kNoEntries, kOffOn},
     .class3EmptySlots = 0,
     .ranges = kInputRanges,
     .speed = kNoCommands,
     .filter = kNoCommands,
     .inputZ = kNoCommands,
     .rel = true,
     .secondaryChoices = kFreqSecondary,
     .frequencyOnSmallClasses = false,
     .secondaryName = "FREQuency",
     .initialLimitText = "0.000Hz",
     .upperLimit = kNoLimit,
     .meterName = "FREQ",
     .meterNameOrder = 7,
     .statisticsUnit = "Hz",
     .unitFamily = BaseUnit::Hertz,
     .recordColumn = 4,
     .inDualLayout = true,
     .recordUnit = "Hz"},
    {.code = Period,
     .name = "Period",
     .button = IDC_PERIOD,
     .block = {kPeriodBlock, 4},
     .available = {{k12, kNone, kNone, kNone, kAll}, kNone, kNone, k12, kAll},
     .exception = {kClass3, IDC_RANGE_LABEL, true},
     .captions = kDefaultCaptions,
     .rangeLists = {kInput1, kInput2, kInput3, kNoEntries},
     .otherLists = {kNoEntries, kNoEntries, kNoEntries, kOffOn},
     .class3EmptySlots = 0,
     .ranges = kInputRanges,
     .speed = kNoCommands,
     .filter = kNoCommands,
     .inputZ = kNoCommands,
     .rel = true,
     .secondaryChoices = {},
     .frequencyOnSmallClasses = false,
     .secondaryName = nullptr,
     .initialLimitText = "0.000s",
     .upperLimit = kNoLimit,
     .meterName = "PER",
     .meterNameOrder = 8,
     .statisticsUnit = "s",
     .unitFamily = BaseUnit::Second,
     .recordColumn = 5,
     .inDualLayout = true,
     .recordUnit = "s"},
    {.code = Res,
     .name = "Res",
     .button = IDC_RES,
     .block = {kResBlock, 4},
     .available = {{kAll, kAll, kNone, kNone, kAll}, kNone, kNone, k12, kAll},
     .exception = kNoException,
     .captions = kDefaultCaptions,
     .rangeLists = {kRes1, kRes2, kRes3, kRes4},
     .otherLists = {kRates, kNoEntries, kNoEntries, kOffOn},
     .class3EmptySlots = 0,
     .ranges = kAutoThen7,
     .speed = kRateCommands,
     .filter = kNoCommands,
     .inputZ = kNoCommands,
     .rel = true,
     .secondaryChoices = {},
     .frequencyOnSmallClasses = false,
     .secondaryName = nullptr,
     .initialLimitText = "0.000\xA6\xB8",
     .upperLimit = kNoLimit,
     .meterName = "RES",
     .meterNameOrder = 5,
     .statisticsUnit = "\xA6\xB8",
     .unitFamily = BaseUnit::Ohm,
     .recordColumn = 6,
     .inDualLayout = true,
     .recordUnit = "ohm"},
    // Cont: the Speed slot holds the threshold edit; the meter never names it.
    {.code = Cont,
     .name = "Cont",
     .button = IDC_CONT,
     .block = {kContBlock, 4},
     .available = {{kAll, kAll, kNone, kNone, kNone}, kNone, kNone, kNone, kNone},
     .exception = kNoException,
     .captions = {"Beeper", "Threshold", nullptr, nullptr, nullptr},
     .rangeLists = {kOnOff, kOnOff, kOnOff, kOnOff},
     .otherLists = {kNoEntries, kNoEntries, kNoEntries, kNoEntries},
     .class3EmptySlots = 0,
     .ranges = kBeeperRanges,
     .speed = kNoCommands,
     .filter = kNoCommands,
     .inputZ = kNoCommands,
     .rel = false,
     .secondaryChoices = {},
     .frequencyOnSmallClasses = false,
     .secondaryName = nullptr,
     .initialLimitText = nullptr,
     .upperLimit = kNoLimit,
     .meterName = "",
     .meterNameOrder = 0,
     .statisticsUnit = "S",
     .unitFamily = BaseUnit::Ohm,
     .recordColumn = -1,
     .inDualLayout = true,
     .recordUnit = ""},
    {.code = Diode,
     .name = "Diode",
     .button = IDC_DIODE,
     .block = {kDiodeBlock, 4},
     .available = {{kAll, kNone, kNone, kNone, kNone}, kNone, kNone, kNone, kNone},
     .exception = kNoException,
     .captions = {"Beeper", nullptr, nullptr, nullptr, nullptr},
     .rangeLists = {kOnOff, kOnOff, kOnOff, kOnOff},
     .otherLists = {kNoEntries, kNoEntries, kNoEntries, kNoEntries},
     .class3EmptySlots = 0,
     .ranges = kBeeperRanges,
     .speed = kNoCommands,
     .filter = kNoCommands,
     .inputZ = kNoCommands,
     .rel = false,
     .secondaryChoices = {},
     .frequencyOnSmallClasses = false,
     .secondaryName = nullptr,
     .initialLimitText = nullptr,
     .upperLimit = kNoLimit,
     .meterName = "DIOD",
     .meterNameOrder = 10,
     .statisticsUnit = "",
     .unitFamily = BaseUnit::Volt,
     .recordColumn = 9,
     .inDualLayout = false,
     .recordUnit = "V"},
    {.code = Cap,
     .name = "Cap",
     .button = IDC_CAP,
     .block = {kCapBlock, 4},
     .available = {{kAll, kNone, kNone, kNone, kAll}, kNone, kNone, k12, kAll},
     .exception = {kClass4, IDC_RANGE_LABEL, false},
     .captions = kDefaultCaptions,
     .rangeLists = {kCap12, kCap12, kCap3, kCap4},
     .otherLists = {kNoEntries, kNoEntries, kNoEntries, kOffOn},
     .class3EmptySlots = 0,
     .ranges = kAutoThen7,
     .speed = kNoCommands,
     .filter = kNoCommands,
     .inputZ = kNoCommands,
     .rel = true,
     .secondaryChoices = {},
     .frequencyOnSmallClasses = false,
     .secondaryName = nullptr,
     .initialLimitText = "0.000F",
     .upperLimit = kNoLimit,
     .meterName = "CAP",
     .meterNameOrder = 6,
     .statisticsUnit = "F",
     .unitFamily = BaseUnit::Farad,
     .recordColumn = 7,
     .inDualLayout = true,
     .recordUnit = "F"},
    // Temp: the slots choose the sensor, the display and the unit; a bare "K" is kelvin.
    {.code = Temp,
     .name = "Temp",
     .button = IDC_TEMP,
     .block = {kTempBlock, 2},
     .available = {{kAll, k123, kAll, kNone, kAll}, kNone, kNone, k12, kAll},
     .exception = kNoException,
     .captions = {"Load", "Display", "Units", nullptr, "Rel"},
     .rangeLists = {kSensors12, kSensors12, kSensors34, kSensors34},
     .otherLists = {kTempDisplays, kTempUnits, kNoEntries, kOffOn},
     .class3EmptySlots = 0,
     .ranges = kSensorRanges,
     .speed = kTempShowCommands,
     .filter = kTempUnitCommands,
     .inputZ = kNoCommands,
     .rel = true,
     .secondaryChoices = {},
     .frequencyOnSmallClasses = false,
     .secondaryName = nullptr,
     .initialLimitText = "0.000K",
     .upperLimit = kNoLimit,
     .meterName = "TEMP",
     .meterNameOrder = 9,
     .statisticsUnit = "K",
     .unitFamily = BaseUnit::Kelvin,
     .recordColumn = 8,
     .inDualLayout = true,
     .recordUnit = "K"},
};

// Row i holds code i + 1 and there is one row per code: a missing, duplicated or
// misplaced row stops the build.
consteval bool EveryCodeOnceInOrder() {
    // The count is checked first: with rows left off the end, the loop alone would still pass, and
    // RowOf would index past the table.
    if (std::size(kRows) != static_cast<std::size_t>(kCount)) return false;
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (kRows[i].code != static_cast<int>(i) + 1) return false;
    return true;
}
static_assert(EveryCodeOnceInOrder(), "one row per function code 1..kCount, in code order");

// The record columns 0..n-1 each hold one function; so do the meter name orders 1..n.
template <typename Field>
consteval bool NumberedOnceFrom(int first, Field field) {
    // Counts the rows that take part, then demands that each number in a run of that length occurs
    // exactly once. Columns 0, 1 and 3 give a count of 3, and the search for 2 finds nothing, so
    // the check fails. Values below first, such as -1, stay out.
    int count = 0;
    for (const FunctionRow& row : kRows) count += field(row) >= first ? 1 : 0;
    for (int n = first; n < first + count; ++n)
        if (std::count_if(std::begin(kRows), std::end(kRows), [&](const FunctionRow& r) { return field(r) == n; }) != 1)
            return false;
    return true;
}
static_assert(NumberedOnceFrom(0, [](const FunctionRow& r) { return r.recordColumn; }), "record columns");
// Rows outside the dual layout count as having no column, which leaves 0 to 8. If Diode swapped
// its column 9 with Freq's 4, number 4 would be missing among the rest and the build would stop.
static_assert(NumberedOnceFrom(0, [](const FunctionRow& r) { return r.inDualLayout ? r.recordColumn : -1; }),
              "the columns of a dual recording come first");
// Cont's 0 is below 1, so a function without a meter name takes no place in the order.
static_assert(NumberedOnceFrom(1, [](const FunctionRow& r) { return r.meterNameOrder; }), "meter name order");

struct NameOrder {
    std::array<int, kCount> codes{};
    std::size_t size = 0;
};
// Walks the order numbers from 1 and collects the code of the row that bears each. The result
// starts Acv, Dcv, Aci, Dci: "VOLT AC" must be tried before "VOLT", which it contains and which
// would otherwise claim an ACV reply.
consteval NameOrder MakeNameOrder() {
    NameOrder order;
    for (int n = 1; n <= kCount; ++n)
        for (const FunctionRow& row : kRows)
            if (row.meterNameOrder == n) order.codes[order.size++] = row.code;
    return order;
}
constexpr NameOrder kNameOrder = MakeNameOrder();

}  // namespace

// Tests the range before indexing, so None (0) and anything above 11 give nullptr. Dci, code 3, is
// kRows[2]. The caller gets a pointer into the table and does not own it.
const FunctionRow* RowOf(int function) { return function >= 1 && function <= kCount ? &kRows[function - 1] : nullptr; }

std::span<const FunctionRow> Rows() { return kRows; }

// Cuts the view to the ten filled places; the eleventh still holds 0, which is None and has no
// row.
std::span<const int> MeterNameOrder() { return std::span<const int>(kNameOrder.codes).first(kNameOrder.size); }

int FunctionOfRecordColumn(int column) {
    // The test for column >= 0 keeps -1 from matching Cont, whose own column is -1. Column 9 gives
    // Diode, column 10 gives None.
    for (const FunctionRow& row : kRows)
        if (row.recordColumn == column && column >= 0) return row.code;
    return None;
}

// Counting rows gives the number of columns because the columns have no gaps: 10 for a single
// recording, 9 for a dual one, where Diode drops out. Cont is marked for the dual layout but has
// no column, so the first test excludes it both times.
int RecordColumnCount(bool dual) {
    return static_cast<int>(std::count_if(std::begin(kRows), std::end(kRows), [dual](const FunctionRow& row) {
        return row.recordColumn >= 0 && (row.inDualLayout || !dual);
    }));
}

}  // namespace function_rows
