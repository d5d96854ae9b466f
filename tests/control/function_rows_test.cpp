// Every per-function fact the subsystems read (names, command blocks, availability,
// captions, lists, parameter commands, secondary choices, units, record columns, the
// trend's unit family, the names the meter reports), for every function code and class,
// written out as text and compared with function_rows.golden. A table edit that changes
// what any of them gives shows here as a changed line. After an intended change, rewrite
// the file with MULTAVI_UPDATE_GOLDEN=1 and review its diff.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "acquire/display_state.h"
#include "acquire/function_tables.h"
#include "acquire/reading_parser.h"
#include "acquire/unit_tables.h"
#include "common/codes.h"
#include "common/function_names.h"
#include "common/function_rows.h"
#include "common/shared_state.h"
#include "connect/connect_rules.h"
#include "control/function_tables.h"
#include "control/limit_values.h"
#include "control/parameter_tables.h"
#include "record/file/record_format.h"
#include "trend/reading_value.h"

namespace {

// The same path is read for the comparison and written when an update is asked for, so an update
// replaces the very file the next run checks.
const std::string kGolden = std::string(MULTAVI_SOURCE_DIR) + "/tests/control/function_rows.golden";

// Code page 936 bytes as \xNN, so the file stays ASCII.
std::string Escaped(std::string_view text) {
    // Iterating as unsigned char keeps bytes from 0x80 up positive, so 0xA6 prints as \xA6 rather
    // than as a sign-extended value. A backslash is escaped too, as \x5C, so a literal backslash
    // in a text can't be mistaken for the start of an escape.
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            // Each escape takes four characters and a terminator, which fits the eight bytes.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

// A null pointer prints as a bare null and an empty text as "", so a change from one to the other
// shows in the file.
std::string Quoted(const char* text) { return text == nullptr ? "null" : '"' + Escaped(text) + '"'; }

// Functions and positions a little past either end, so the bounds show too.
constexpr int kFirstFunction = -1, kLastFunction = function_code::kCount + 1;

// Takes any int, including the codes past either end, so the lookups called here must give
// something printable for those too.
void DumpControlRow(std::ostream& out, int f) {
    using namespace control;
    const CommandBlock& block = CommandBlockOf(f);
    out << "  block x" << block.repeats << ":";
    // A leading "!" marks a command whose notClass4 flag is set; flipping the flag therefore
    // changes the line even when the text stays the same.
    for (const BlockCommand& c : block.commands) out << " " << (c.notClass4 ? "!" : "") << Quoted(c.text);
    const Availability& a = AvailabilityOf(f);
    out << "\n  slots";
    for (ClassSet s : a.slotClasses) out << " " << s;
    out << " dual " << a.dual << " math " << a.math << " limits " << a.limits << " statistics " << a.statistics;
    out << "\n  captions";
    for (const char* caption : CaptionsOf(f)) out << " " << Quoted(caption);
    out << "\n";
    // Classes 0 and 5 lie one step outside the 1 to 4 that the parameter commands are dumped for,
    // so the lists' answer to an unknown class is recorded as well.
    for (int mc = 0; mc <= 5; ++mc) {
        out << "  class " << mc << " lists";
        for (int slot = 0; slot < kSlotCount; ++slot) {
            out << " [";
            // The comma after each entry separates an empty list, printed as [], from a list
            // holding one empty text, printed as ["",].
            for (std::string_view e : SlotEntries(f, static_cast<Slot>(slot), mc)) out << '"' << Escaped(e) << "\",";
            out << "]";
        }
        out << "\n";
    }
}

void DumpParameterCommands(std::ostream& out, int f) {
    using namespace control;
    // Relies on the link kinds from Visa to Lan being consecutive integers; a kind added outside
    // that span would not be dumped.
    for (int link = link_kind::Visa; link <= link_kind::Lan; ++link)
        for (int mc = 1; mc <= 4; ++mc) {
            out << "  link " << link << " class " << mc << " range";
            // Positions start at -1, so a combo box without a selection is covered along with
            // positions beyond the end of a short range list.
            for (int p = -1; p <= 15; ++p) {
                const RangeChoice r = RangeChoiceOf(f, p, mc, link);
                out << " " << p << ":\"" << r.command << "\"/" << static_cast<int>(r.inputZ);
            }
            out << "\n   speed/filter/inputz/rel";
            for (int p = -1; p <= 3; ++p)
                out << " " << p << ":\"" << SpeedCommand(f, p) << "\",\"" << FilterCommand(f, p, mc) << "\",\""
                    << InputZCommand(f, p, mc) << "\",\"" << RelCommand(f, p, mc, link) << "\"";
            out << "\n";
        }
}

void DumpDisplayAndRecord(std::ostream& out, int f) {
    out << "  display \"" << acquire::FunctionDisplayName(f) << "\" statistics unit \""
        << Escaped(acquire::StatisticsUnit(f)) << "\"\n";
    for (int mc = 0; mc <= 5; ++mc) {
        out << "  class " << mc << " secondary";
        for (int s : acquire::SecondaryChoices(f, mc)) out << " " << s;
        out << " labels";
        // Labels are asked for by position from -1 to 5, independent of how many choices were
        // listed just before.
        for (int i = -1; i <= 5; ++i) out << " \"" << acquire::SecondaryLabel(mc, f, i) << "\"";
        out << "\n";
    }
    out << "  record column " << RecordColumnOf(f, false) << " dual " << RecordColumnOf(f, true) << "\n";
    control::LimitBound bound{0, nullptr};
    // The bound is read only when UpperBound returns true; otherwise the line shows 0 and null,
    // whatever the call left in the struct.
    const bool bounded = control::UpperBound(f, &bound);
    out << "  limit bound " << bounded << " " << (bounded ? bound.value : 0) << " "
        << Quoted(bounded ? bound.text : nullptr) << "\n";
    // RowOf may give a null pointer for a code without a row, so both texts are guarded; such a
    // code prints null, just like a row whose text is null.
    const function_rows::FunctionRow* row = function_rows::RowOf(f);
    out << "  initial limit " << Quoted(row != nullptr ? row->initialLimitText : nullptr) << " secondary name "
        << Quoted(row != nullptr ? row->secondaryName : nullptr) << "\n";
    out << "  trend";
    for (int u = unit_code::None; u <= unit_code::MHz; ++u) {
        // The reading is always the text "1", so differences between the printed values come from
        // the unit and function codes alone. The unit family follows the slash as a number.
        const trend::ReadingValue v = trend::MainReadingValue("1", u, f, false, false);
        out << " " << u << ":" << v.value << "/" << static_cast<int>(v.unit);
    }
    out << "\n";
}

void DumpNames(std::ostream& out) {
    out << "name list \"" << FunctionNameList() << "\"\n";
    // Different spellings of the same name, an unknown one and an empty one show how the lookup
    // treats case and failure.
    for (const char* name : {"dcv", "DCV", "Freq", "FREQ", "period", "temp", "Cont", "diode", "cap", "x", ""})
        out << "of name \"" << name << "\" " << FunctionOfName(name) << "\n";
    for (int c = -1; c <= 11; ++c)
        out << "record column " << c << " \"" << RecordColumnName(c) << "\" \"" << RecordColumnUnit(c) << "\"\n";
    for (const char* name : {"DCV", "ACV", "DCI", "ACI", "Freq", "Period", "Res", "Cap", "Temp", "Diode", "dcv", ""})
        out << "record column of \"" << name << "\" " << RecordColumnOfName(name) << "\n";
    out << "header \"" << Escaped(RecordHeader(false)) << "\"\nheader dual \"" << Escaped(RecordHeader(true)) << "\"\n";
    // The meter's names for its functions, alone and run together.
    const char* const replies[] = {"VOLT",   "VOLT AC", "\"VOLT:AC\"", "CURR", "CURR AC",   "RES",  "FRES",
                                   "CAP",    "FREQ",    "PER",         "TEMP", "DIOD",      "CONT", "TEMPER",
                                   "RESCAP", "FREQPER", "DIODVOLT",    "",     "PERCURR AC"};
    for (const char* reply : replies) {
        for (bool dual : {false, true}) {
            // These globals are preset before each call, so what one reply leaves behind can't
            // leak into the next line, and a reply that changes nothing shows the presets: index
            // -1 and the None code.
            CurrentFunction = function_code::None;
            SecondaryFunction = function_code::Aci;
            SecondaryIndex = -1;
            // The result is kept in a variable because the call updates the globals; streamed
            // inline after CurrentFunction, it would run after that value had already been read.
            const std::string shown = IdentifyFunction(reply, dual);
            out << "identify \"" << Escaped(reply) << "\" dual " << dual << ": " << CurrentFunction.load() << " \""
                << shown << "\" secondary index " << SecondaryIndex.load() << "\n";
        }
        // The -7 lies outside the dumped function codes, which start at -1, so it is recognisable
        // if it comes back as the result.
        out << "secondary from \"" << Escaped(reply) << "\" " << connect_rules::SecondaryFunctionFrom(reply, -7)
            << "\n";
    }
    // The globals are shared by the whole process, so they are put back to neutral values for
    // whatever test runs next.
    CurrentFunction = function_code::None;
    SecondaryFunction = function_code::None;
    SecondaryIndex = 0;
}

// The order of the sections is part of the golden file: exceptions, threshold, one section per
// function, then names. Moving a call changes the file even if no fact changed.
std::string Dump() {
    std::ostringstream out;
    for (int f = kFirstFunction; f <= kLastFunction; ++f) {
        const control::AvailabilityException e = control::AvailabilityExceptionOf(f);
        // Functions with an empty class set print nothing here, so adding or removing an exception
        // adds or removes a whole line.
        if (e.classes != control::ClassSet{0})
            out << "exception " << f << " classes " << e.classes << " control " << e.control << " enabled " << e.enabled
                << "\n";
    }
    out << "cont threshold " << Quoted(control::kContThresholdText) << "\n";
    for (int f = kFirstFunction; f <= kLastFunction; ++f) {
        out << "function " << f << " \"" << FunctionName(f) << "\"\n";
        DumpControlRow(out, f);
        DumpParameterCommands(out, f);
        DumpDisplayAndRecord(out, f);
    }
    DumpNames(out);
    return out.str();
}

TEST(FunctionRows, EveryFactOfEveryFunctionIsAsBefore) {
    const std::string dump = Dump();
    // The temporary stream is closed at the end of this statement, so the new contents are on disk
    // before the file is opened for reading. An update run then compares the dump with itself.
    // Binary mode on both sides keeps line ends untranslated.
    if (std::getenv("MULTAVI_UPDATE_GOLDEN") != nullptr) std::ofstream(kGolden, std::ios::binary) << dump;
    std::ifstream file(kGolden, std::ios::binary);
    ASSERT_TRUE(file) << kGolden;
    std::istringstream actual(dump);
    std::string want, got;
    int line = 0;
    while (true) {
        ++line;
        // Both sides are read on each pass and the loop ends once both have run out, so a dump
        // longer or shorter than the file goes on being compared past the shorter one's end. The
        // assertion stops at the first difference.
        const bool moreWanted = static_cast<bool>(std::getline(file, want));
        const bool moreGot = static_cast<bool>(std::getline(actual, got));
        if (!moreWanted && !moreGot) break;
        ASSERT_EQ(got, want) << "line " << line << " of " << kGolden;
    }
}

}  // namespace
