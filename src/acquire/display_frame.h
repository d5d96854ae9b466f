#pragma once
// DisplayFrame: the picture of one reading, drawn into the display control's image between
// repaints, so the display never shows a half-drawn frame.
#include <QColor>
#include <QImage>
#include <QSize>
#include <string>

#include "reading_parser.h"

// What one frame shows; texts are code page 936 bytes.
struct DisplayFrameContent {
    bool dual = false;  // the dual layout, with the secondary reading below a separator
    MainReading main;
    ReadingKind kind = ReadingKind::PlainReading;
    std::string functionName;
    bool trigger = true;    // "Trigger" with a green dot, else "Stop" with a red dot
    bool blinkOff = false;  // the dot drawn over in black
    std::string secondaryLabel;
    std::string secondaryValue;
    int secondaryUnitCode = secondary_unit_code::None;
};

// The display's colours.
namespace display_colours {
inline const QColor kYellow(255, 255, 0);
inline const QColor kWhite(255, 255, 255);
inline const QColor kGreen(0, 255, 0);
inline const QColor kRed(255, 0, 0);
inline const QColor kBlack(0, 0, 0);
}  // namespace display_colours

// The frame is the control's size less 6 pixels each way.
constexpr QSize kDisplayFrameSize{574, 244};

// Advances the run status of one frame: in the Trigger state BlinkCount counts frames
// and every tenth one blinks the dot off; a Stop frame sets it to 9, so the first
// Trigger frame after Stop blinks. Returns whether the dot blinks off.
bool StepRunStatus(bool trigger, int& blinkCount);

// Draws the frame over the whole of frame (RGB32), whatever it held.
void DrawDisplayFrame(const DisplayFrameContent& content, QImage& frame);
// The frame in an image of its own; null for an empty size.
QImage DrawDisplayFrame(const DisplayFrameContent& content, QSize size = kDisplayFrameSize);
