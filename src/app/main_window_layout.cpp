#include "main_window_layout.h"

namespace main_window_layout {
namespace {

using K = ControlKind;

const ControlSpec kControls[] = {
    {1005, K::Display, 6, 8, 335, 128, nullptr},
    {1040, K::Label, 27, 155, 37, 8, "Range"},
    {1031, K::Label, 93, 155, 36, 8, "Speed"},
    {1032, K::Label, 167, 155, 31, 8, "Filter"},
    {1033, K::Label, 227, 155, 34, 8, "Input Z"},
    {1034, K::Label, 298, 155, 23, 8, "Rel"},
    {1029, K::ListCombo, 16, 165, 50, 102, nullptr},
    {1030, K::ListCombo, 81, 165, 57, 101, nullptr},
    {1041, K::ListCombo, 158, 165, 44, 101, nullptr},
    {1042, K::ListCombo, 222, 165, 44, 101, nullptr},
    {1043, K::ListCombo, 286, 165, 44, 101, nullptr},
    {1048, K::Edit, 17, 165, 48, 12, nullptr},
    {1044, K::Edit, 82, 164, 54, 12, nullptr},
    {1008, K::HLine, 8, 186, 327, 1, nullptr},
    {1003, K::XPButton, 15, 196, 38, 17, "DCV"},
    {1004, K::XPButton, 70, 196, 38, 17, "ACV"},
    {1006, K::XPButton, 125, 196, 38, 17, "DCI"},
    {1010, K::XPButton, 180, 196, 38, 17, "ACI"},
    {1011, K::XPButton, 235, 196, 38, 17, "Freq"},
    {1013, K::XPButton, 290, 196, 38, 17, "Period"},
    {1009, K::XPButton, 15, 228, 38, 17, "Res"},
    {1014, K::XPButton, 70, 228, 38, 17, "Cont"},
    {1015, K::XPButton, 125, 228, 38, 17, "Diode"},
    {1016, K::XPButton, 180, 228, 38, 17, "Cap"},
    {1017, K::XPButton, 235, 228, 38, 17, "Temp"},
    {1024, K::XPButton, 289, 228, 43, 17, "Run/Stop"},
    {1012, K::VLine, 348, 4, 1, 242, nullptr},
    {1025, K::XPButton, 375, 8, 38, 17, "Math"},
    {1026, K::XPButton, 413, 8, 38, 17, "Limits"},
    {1027, K::XPButton, 451, 8, 46, 17, "Statistics"},
    {1035, K::Label, 361, 36, 54, 13, "Samples"},
    {1002, K::ReadOnlyEdit, 424, 34, 63, 14, nullptr},
    {1036, K::Label, 362, 81, 53, 17, "Max"},
    {1018, K::ReadOnlyEdit, 424, 76, 63, 14, nullptr},
    {1037, K::Label, 364, 123, 42, 11, "Min"},
    {1019, K::ReadOnlyEdit, 424, 120, 63, 14, nullptr},
    {1038, K::Label, 364, 164, 43, 10, "Aver"},
    {1020, K::ReadOnlyEdit, 424, 162, 63, 14, nullptr},
    {1039, K::Label, 362, 201, 57, 14, "Rel value"},
    {1021, K::ReadOnlyEdit, 424, 198, 63, 14, nullptr},
    {0, K::HLine, 356, 218, 145, 1, nullptr},
    {1022, K::XPButton, 359, 228, 38, 17, "Dual"},
    {1046, K::Label, 420, 223, 41, 8, "Dual"},
    {1045, K::ListCombo, 410, 232, 44, 59, nullptr},
};

}  // namespace

std::span<const ControlSpec> Controls() { return kControls; }

}  // namespace main_window_layout
