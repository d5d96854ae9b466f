#pragma once
// Message numbers of the replies the workers post to the main window.
#include "platform/window_post.h"

constexpr unsigned WM_MEAS_DATA = platform::WM_USER + 1;
constexpr unsigned WM_SAMPLES_DATA = platform::WM_USER + 2;
constexpr unsigned WM_MIN_DATA = platform::WM_USER + 3;
constexpr unsigned WM_MAX_DATA = platform::WM_USER + 4;
constexpr unsigned WM_AVER_DATA = platform::WM_USER + 5;
// WM_USER + 6 is not used.
constexpr unsigned WM_DUAL_DATA = platform::WM_USER + 7;
constexpr unsigned WM_LIMIT_DATA = platform::WM_USER + 8;
constexpr unsigned WM_RECORD_DATA = platform::WM_USER + 9;
