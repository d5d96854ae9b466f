/*
 * Holds the main window's controls as one constant table and hands it out as a view. The window's
 * BuildControls walks the rows in order and creates a control from each, scaling positions by
 * kUnits; later code finds the controls by ID. A row's ID is therefore what ties its place on the
 * panel to its handlers and fonts.
 */
#include "main_window_layout.h"

#include "common/control_ids.h"

namespace main_window_layout {
namespace {

using K = ControlKind;

// The four numbers are x, y, width and height. The low limit edit lies over the range list and the
// high limit edit over the speed list, so a change to one place usually concerns both. List
// heights reach far below the closed box: 165 + 102 = 267 is past the client height of 259, and
// OnInitDialog calls FitComboHeight on each list. WireControls and OnInitDialog use the controls
// they look up straight away, so removing a row means removing its uses there too.
const ControlSpec kControls[] = {
    {IDC_DISPLAY, K::Display, 6, 8, 335, 128, nullptr, "Reading"},
    {IDC_RANGE_LABEL, K::Label, 27, 155, 37, 8, "Range"},
    {IDC_SPEED_LABEL, K::Label, 93, 155, 36, 8, "Speed"},
    {IDC_FILTER_LABEL, K::Label, 167, 155, 31, 8, "Filter"},
    {IDC_INPUTZ_LABEL, K::Label, 227, 155, 34, 8, "Input Z"},
    {IDC_REL_LABEL, K::Label, 298, 155, 23, 8, "Rel"},
    {IDC_RANGE, K::ListCombo, 16, 165, 50, 102, nullptr, "Range"},
    {IDC_SPEED, K::ListCombo, 81, 165, 57, 101, nullptr, "Speed"},
    {IDC_FILTER, K::ListCombo, 158, 165, 44, 101, nullptr, "Filter"},
    {IDC_INPUTZ, K::ListCombo, 222, 165, 44, 101, nullptr, "Input Z"},
    {IDC_REL, K::ListCombo, 286, 165, 44, 101, nullptr, "Rel"},
    {IDC_LOW_LIMIT, K::Edit, 17, 165, 48, 12, nullptr, "Low limit"},
    {IDC_HIGH_LIMIT, K::Edit, 82, 164, 54, 12, nullptr, "High limit"},
    {IDC_HSEPARATOR, K::HLine, 8, 186, 327, 1, nullptr},
    {IDC_DCV, K::XPButton, 15, 196, 38, 17, "DCV"},
    {IDC_ACV, K::XPButton, 70, 196, 38, 17, "ACV"},
    {IDC_DCI, K::XPButton, 125, 196, 38, 17, "DCI"},
    {IDC_ACI, K::XPButton, 180, 196, 38, 17, "ACI"},
    {IDC_FREQ, K::XPButton, 235, 196, 38, 17, "Freq"},
    {IDC_PERIOD, K::XPButton, 290, 196, 38, 17, "Period"},
    {IDC_RES, K::XPButton, 15, 228, 38, 17, "Res"},
    {IDC_CONT, K::XPButton, 70, 228, 38, 17, "Cont"},
    {IDC_DIODE, K::XPButton, 125, 228, 38, 17, "Diode"},
    {IDC_CAP, K::XPButton, 180, 228, 38, 17, "Cap"},
    {IDC_TEMP, K::XPButton, 235, 228, 38, 17, "Temp"},
    {IDC_RUN_STOP, K::XPButton, 289, 228, 43, 17, "Run/Stop"},
    {IDC_VSEPARATOR, K::VLine, 348, 4, 1, 242, nullptr},
    {IDC_MATH, K::XPButton, 375, 8, 38, 17, "Math"},
    {IDC_LIMITS, K::XPButton, 413, 8, 38, 17, "Limits"},
    {IDC_STATISTICS, K::XPButton, 451, 8, 46, 17, "Statistics"},
    {IDC_SAMPLES_LABEL, K::Label, 361, 36, 54, 13, "Samples"},
    {IDC_SAMPLES, K::ReadOnlyEdit, 424, 34, 63, 14, nullptr, "Samples"},
    {IDC_MAX_LABEL, K::Label, 362, 81, 53, 17, "Max"},
    {IDC_MAX, K::ReadOnlyEdit, 424, 76, 63, 14, nullptr, "Max"},
    {IDC_MIN_LABEL, K::Label, 364, 123, 42, 11, "Min"},
    {IDC_MIN, K::ReadOnlyEdit, 424, 120, 63, 14, nullptr, "Min"},
    {IDC_AVER_LABEL, K::Label, 364, 164, 43, 10, "Aver"},
    {IDC_AVER, K::ReadOnlyEdit, 424, 162, 63, 14, nullptr, "Aver"},
    {IDC_REL_VALUE_LABEL, K::Label, 362, 201, 57, 14, "Rel value"},
    {IDC_REL_VALUE, K::ReadOnlyEdit, 424, 198, 63, 14, nullptr, "Rel value"},
    {IDC_STATIC, K::HLine, 356, 218, 145, 1, nullptr},
    {IDC_DUAL, K::XPButton, 359, 228, 38, 17, "Dual"},
    {IDC_DUAL_LABEL, K::Label, 420, 223, 41, 8, "Dual"},
    {IDC_DUAL_LIST, K::ListCombo, 410, 232, 44, 59, nullptr, "Dual function"},
};

}  // namespace

// The span refers to the static table without copying it, so it stays valid for the whole run and
// its length follows the rows.
std::span<const ControlSpec> Controls() { return kControls; }

}  // namespace main_window_layout
