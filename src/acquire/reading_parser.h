#pragma once
// Parsing of the meter's display texts. A reading is never converted to a number: the
// value text is the meter's own, with the unit and everything after it cut off.
#include <string>

#include "common/codes.h"

enum class ReadingKind { PlainReading, OpenReading, OverloadReading, ExponentReading };

struct MainReading {
    std::string value;               // the text before the unit
    int unitCode = unit_code::None;  // selects UnitText(); None when no unit was found
};

// A reply as the link delivered it, in code page 936: a VISA reply of a class 4 meter is
// UTF-8 and converted here; a LAN reply was converted by the link already.
std::string ConvertReply(const std::string& reply);
// ConvertReply, then a VISA reply is cut before its first line feed (LAN replies arrive cut).
std::string PrepareMainReply(const std::string& reply);

// Applies the unit rules in their fixed order to a prepared reply.
MainReading ParseMainReading(std::string text);
// Whether and where a value text is drawn.
ReadingKind ClassifyReading(const std::string& value);

// While CurrentFunction is 0, sets it from the meter's "FUNCtion?" reply and, in the dual
// layout, sets SecondaryIndex from SecondaryFunction. Returns the display name of
// CurrentFunction afterwards ("" when it is still unknown).
std::string IdentifyFunction(const std::string& functionName, bool dual);

// Cuts the unit off DualText in place; returns the SecondaryUnitCode (None: no unit).
int ParseSecondaryReading();
