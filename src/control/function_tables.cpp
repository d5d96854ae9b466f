#include "function_tables.h"

#include "common/codes.h"

namespace control {

using namespace function_code;

const std::array<SlotControls, kSlotCount> kSlotControls = {{
    {IDC_RANGE, IDC_RANGE_LABEL},
    {IDC_SPEED, IDC_SPEED_LABEL},
    {IDC_FILTER, IDC_FILTER_LABEL},
    {IDC_INPUTZ, IDC_INPUTZ_LABEL},
    {IDC_REL, IDC_REL_LABEL},
}};

const char* const kContThresholdText = "50\xA6\xB8";

namespace {

constexpr int kTableSize = kCount + 1;

const std::array<CommandBlock, kTableSize> kCommandBlocks = {{
    {{}, 0},
    // Dcv
    {{{"CONFigure:VOLTage:DC DEF", false},
      {"AUTO", false},
      {"RATE S", false},
      {"FILTer:STATe OFF", true},
      {"INput:IMPedance:AUTO OFF", true},
      {"CALC:STAT OFF", false}},
     4},
    // Acv
    {{{"CONFigure:VOLTage:AC DEF", false}, {"AUTO", false}, {"RATE S", false}}, 4},
    // Dci
    {{{"CONFigure:CURRent:DC DEF", false},
      {"AUTO", false},
      {"RATE S", false},
      {"FILTer:STATe OFF", true},
      {"CALC:STAT OFF", false}},
     4},
    // Aci
    {{{"CONFigure:CURRent:AC DEF", false}, {"AUTO", false}, {"RATE S", false}}, 4},
    // Freq
    {{{"CONFigure:FREQuency", false}, {"RANge 1", false}, {"CALC:STAT OFF", false}}, 4},
    // Period
    {{{"CONFigure:PERiod", false}, {"RANge 1", false}, {"CALC:STAT OFF", false}}, 4},
    // Res
    {{{"CONFigure:RESistance DEF", false}, {"AUTO", false}, {"RATE S", false}, {"CALC:STAT OFF", false}}, 4},
    // Cont
    {{{"CONFigure:CONTinuity", false}, {"SYSTem:BEEPer:STATe ON", false}}, 4},
    // Diode
    {{{"CONFigure:DIODe", false}, {"SYSTem:BEEPer:STATe ON", false}}, 4},
    // Cap
    {{{"CONFigure:CAPacitance DEF", false}, {"AUTO", false}, {"CALC:STAT OFF", false}}, 4},
    // Temp: the sensor and unit pair goes out twice in a row
    {{{"CONFigure:TEMPerature:RTD KITS90", false},
      {"TEMPerature:RTD:UNIT K", false},
      {"CONFigure:TEMPerature:RTD KITS90", false},
      {"TEMPerature:RTD:UNIT K", false},
      {"RANge 1", false},
      {"RANge 1", false},
      {"TEMPerature:RTD:SHOW TEMP", false},
      {"TEMPerature:RTD:SHOW TEMP", false}},
     2},
}};

constexpr ClassSet kAll = kAllClasses, k12 = kClasses12, k123 = kClasses123, kNone = kNoClass;

// Slots: Range, Speed, Filter, Input Z, Rel; then Dual, Math, Limits, Statistics.
const std::array<Availability, kTableSize> kAvailability = {{
    {{kNone, kNone, kNone, kNone, kNone}, kNone, kNone, kNone, kNone},
    {{kAll, kAll, k12, k12, kAll}, k12, kAll, k12, kAll},              // Dcv
    {{kAll, kAll, kNone, kNone, kAll}, kAll, kAll, k12, kAll},         // Acv
    {{kAll, kAll, k12, kNone, kAll}, k12, kNone, k12, kAll},           // Dci
    {{kAll, kAll, kNone, kNone, kAll}, kAll, kNone, k12, kAll},        // Aci
    {{k12, kNone, kNone, kNone, kAll}, k12, kNone, k12, kAll},         // Freq
    {{k12, kNone, kNone, kNone, kAll}, kNone, kNone, k12, kAll},       // Period
    {{kAll, kAll, kNone, kNone, kAll}, kNone, kNone, k12, kAll},       // Res
    {{kAll, kAll, kNone, kNone, kNone}, kNone, kNone, kNone, kNone},   // Cont: Speed is the threshold edit
    {{kAll, kNone, kNone, kNone, kNone}, kNone, kNone, kNone, kNone},  // Diode
    {{kAll, kNone, kNone, kNone, kAll}, kNone, kNone, k12, kAll},      // Cap
    {{kAll, k123, kAll, kNone, kAll}, kNone, kNone, k12, kAll},        // Temp
}};

const AvailabilityException kExceptions[] = {
    {Freq, kClass3, IDC_RANGE_LABEL, true},
    {Period, kClass3, IDC_RANGE_LABEL, true},
    {Cap, kClass4, IDC_RANGE_LABEL, false},
};

const std::array<std::array<const char*, kSlotCount>, kTableSize> kCaptions = {{
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {"Beeper", "Threshold", nullptr, nullptr, nullptr},  // Cont
    {"Beeper", nullptr, nullptr, nullptr, nullptr},      // Diode
    {},
    {"Load", "Display", "Units", nullptr, "Rel"},  // Temp
}};

// Range lists, by class.
const EntryList kNoEntries;
const EntryList kDcv1 = {"Auto", "600mv", "6v", "60v", "600v", "1000v"};
const EntryList kDcv2 = {"Auto", "200mv", "2v", "20v", "200v", "1000v"};
const EntryList kDcv3 = {"Auto", "50mv", "500mv", "5v", "50v", "500v", "1000v"};
const EntryList kDcv4 = {"Auto", "100mV", "1V", "10V", "100V", "1000V"};
const EntryList kAcv1 = {"Auto", "600mv", "6v", "60v", "600v", "750v"};
const EntryList kAcv2 = {"Auto", "200mv", "2v", "20v", "200v", "750v"};
const EntryList kAcv3 = {"Auto", "500mv", "5v", "50v", "500v", "750v"};
const EntryList kAcv4 = {"Auto", "500mV", "5V", "50V", "500V", "750V"};
const EntryList kDci1 = {"Auto", "600uA", "6mA", "60mA", "600mA", "6A", "10A"};
const EntryList kDci2 = {"Auto", "200uA", "2mA", "20mA", "200mA", "2A", "10A"};
const EntryList kCurrent3 = {"Auto", "500uA", "5000uA", "50mA", "500mA", "5A", "10A"};
const EntryList kDci4 = {"Auto", "100uA", "1mA", "10mA", "100mA", "1A", "10A"};
const EntryList kAci1 = {"Auto", "60mA", "600mA", "6A", "10A"};
const EntryList kAci2 = {"Auto", "20mA", "200mA", "2A", "10A"};
const EntryList kAci4 = {"Auto", "500uA", "5mA", "50mA", "500mA", "5A", "10A"};
const EntryList kInput1 = {"600 mV", "6 V", "60 V", "600 V", "750 V"};
const EntryList kInput2 = {"200 mV", "2 V", "20 V", "200 V", "750 V"};
const EntryList kInput3 = {"500mv", "5v", "50v", "500v", "750v"};
const EntryList kRes1 = {"Auto",         "600\xA6\xB8", "6k\xA6\xB8",  "60k\xA6\xB8",
                         "600k\xA6\xB8", "6M\xA6\xB8",  "60M\xA6\xB8", "100M\xA6\xB8"};
const EntryList kRes2 = {"Auto",         "200\xA6\xB8", "2k\xA6\xB8",  "20k\xA6\xB8",
                         "200k\xA6\xB8", "2M\xA6\xB8",  "10M\xA6\xB8", "100M\xA6\xB8"};
const EntryList kRes3 = {"Auto",         "500\xA6\xB8", "5k\xA6\xB8", "50k\xA6\xB8",
                         "500k\xA6\xB8", "5M\xA6\xB8",  "50M\xA6\xB8"};
const EntryList kRes4 = {"Auto",         "100\xA6\xB8", "1k\xA6\xB8",  "10k\xA6\xB8",
                         "100k\xA6\xB8", "1M\xA6\xB8",  "10M\xA6\xB8", "100M\xA6\xB8"};
const EntryList kOnOff = {"On", "Off"};
const EntryList kCap12 = {"Auto", "2 nF", "20 nF", "200 nF", "2 uF", "20 uF", "200 uF", "10 mF"};
const EntryList kCap3 = {"Auto", "50 nF", "500 nF", "5 uF", "50 uF", "500 uF", "5 mF", "50 mF"};
const EntryList kCap4 = {"Auto", "50nF", "500nF", "5uF", "50uF", "500uF", "5mF", "50mF"};
const EntryList kSensors12 = {"KITS90", "NITS90", "EITS90", "JITS90", "TITS90", "SITS90", "RITS90",
                              "BITS90", "W5/26",  "W3/25",  "PT100",  "PT10",   "Cu100",  "Cu50"};
const EntryList kSensors34 = {"KITS90", "PT100"};

const std::array<std::array<const EntryList*, 4>, kTableSize> kRangeLists = {{
    {&kNoEntries, &kNoEntries, &kNoEntries, &kNoEntries},
    {&kDcv1, &kDcv2, &kDcv3, &kDcv4},
    {&kAcv1, &kAcv2, &kAcv3, &kAcv4},
    {&kDci1, &kDci2, &kCurrent3, &kDci4},
    {&kAci1, &kAci2, &kCurrent3, &kAci4},
    {&kInput1, &kInput2, &kInput3, &kNoEntries},
    {&kInput1, &kInput2, &kInput3, &kNoEntries},
    {&kRes1, &kRes2, &kRes3, &kRes4},
    {&kOnOff, &kOnOff, &kOnOff, &kOnOff},
    {&kOnOff, &kOnOff, &kOnOff, &kOnOff},
    {&kCap12, &kCap12, &kCap3, &kCap4},
    {&kSensors12, &kSensors12, &kSensors34, &kSensors34},
}};

// Speed, Filter, Input Z and Rel lists, the same on every class.
const EntryList kRates = {"Low", "Mid", "High"};
const EntryList kOffOn = {"Off", "On"};
const EntryList kImpedances = {"10M", "10G"};
const EntryList kTempDisplays = {"All", "Temp Val", "Meas Val"};
const EntryList kTempUnits = {"K", "\xA1\xE6", "\xA8\x48"};

const std::array<std::array<const EntryList*, 4>, kTableSize> kOtherLists = {{
    {&kNoEntries, &kNoEntries, &kNoEntries, &kNoEntries},
    {&kRates, &kOffOn, &kImpedances, &kOffOn},         // Dcv
    {&kRates, &kNoEntries, &kNoEntries, &kOffOn},      // Acv
    {&kRates, &kOffOn, &kNoEntries, &kOffOn},          // Dci
    {&kRates, &kNoEntries, &kNoEntries, &kOffOn},      // Aci
    {&kNoEntries, &kNoEntries, &kNoEntries, &kOffOn},  // Freq
    {&kNoEntries, &kNoEntries, &kNoEntries, &kOffOn},  // Period
    {&kRates, &kNoEntries, &kNoEntries, &kOffOn},      // Res
    {&kNoEntries, &kNoEntries, &kNoEntries, &kNoEntries},
    {&kNoEntries, &kNoEntries, &kNoEntries, &kNoEntries},
    {&kNoEntries, &kNoEntries, &kNoEntries, &kOffOn},  // Cap
    {&kTempDisplays, &kTempUnits, &kNoEntries, &kOffOn},
}};

// A class 3 meter has no filter and no input-impedance choice: those lists stay empty.
bool EmptiedOnClass3(int function, Slot slot) {
    return (slot == kFilterSlot && (function == Dcv || function == Dci)) || (slot == kInputZSlot && function == Dcv);
}

int Index(int function) { return function >= 1 && function <= kCount ? function : 0; }

}  // namespace

const CommandBlock& CommandBlockOf(int function) { return kCommandBlocks[Index(function)]; }
const Availability& AvailabilityOf(int function) { return kAvailability[Index(function)]; }
const std::array<const char*, kSlotCount>& CaptionsOf(int function) { return kCaptions[Index(function)]; }
std::span<const AvailabilityException> AvailabilityExceptions() { return kExceptions; }

const EntryList& SlotEntries(int function, Slot slot, int modelClass) {
    const int classIndex = modelClass >= 1 && modelClass <= 4 ? modelClass - 1 : 1;
    if (slot == kRangeSlot) return *kRangeLists[Index(function)][classIndex];
    if (modelClass == model_class::Class3 && EmptiedOnClass3(function, slot)) return kNoEntries;
    return *kOtherLists[Index(function)][slot - 1];
}

}  // namespace control
