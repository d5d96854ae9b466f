/*
 * Paints one reading as a picture, in a single or a dual layout with fixed pixel positions.
 * DrawDisplayFrame blackens the image and hands a FramePainter to DrawSingle or DrawDual, which
 * share DrawRunStatus for the trigger text and its dot. Each text clears the cell behind it, so
 * drawing order decides what stays visible where cells overlap. StepRunStatus stands apart: its
 * result is meant for blinkOff, and it is called once per frame, before drawing.
 */
#include "display_frame.h"

#include <QPainter>

#include "common/codes.h"
#include "display_shapes.h"
#include "display_text.h"
#include "local_text.h"
#include "unit_tables.h"

namespace {

using namespace display_colours;

// Cell height and average width of each text, by layout.
using FontSize = DisplayFontSize;
struct LayoutFonts {
    FontSize value, name, unit, trigger, stop, secondary, secondaryUnit;
};
// DrawSingle draws no secondary texts, so their sizes are left at zero.
constexpr LayoutFonts kSingleFonts{{130, 53}, {27, 10}, {30, 14}, {29, 9}, {25, 9}, {0, 0}, {0, 0}};
constexpr LayoutFonts kDualFonts{{100, 46}, {30, 10}, {32, 18}, {29, 9}, {25, 9}, {60, 35}, {30, 10}};

constexpr QRect kStatusDot(10, 15, 15, 15);  // left 10, top 15, right 25, bottom 30 excluded

class FramePainter {
public:
    explicit FramePainter(QImage& image) : painter_(&image) {
        painter_.setBackgroundMode(Qt::OpaqueMode);
        painter_.setBackground(kBlack);
    }

    // Draws text with the top-left corner of its cell at (x, y), clearing the cell behind it.
    void Text(int x, int y, std::string_view text, FontSize size, const QColor& colour) {
        DrawDisplayText(painter_, x, y, text, size, colour);
    }

    void Dot(const QColor& colour) { DrawDisplayDot(painter_, kStatusDot, colour); }

    void Line(int x1, int y1, int x2, int y2, const QColor& colour) {
        DrawDisplayLine(painter_, QPoint(x1, y1), QPoint(x2, y2), colour);
    }

private:
    QPainter painter_;
};

// The secondary reading shows unless it is a number in exponent form.
bool SecondaryValueShown(const std::string& text) {
    using acquire::LocalContains;
    // "1.5E+3" is hidden, but "overload", "Open" and "OPEN" also contain an e or E and need the
    // exceptions below.
    if (!LocalContains(text, "e") && !LocalContains(text, "E")) return true;
    return LocalContains(text, "overload") || LocalContains(text, "Open") || LocalContains(text, "OPEN");
}

void DrawRunStatus(FramePainter& p, const DisplayFrameContent& c, const LayoutFonts& fonts) {
    if (c.trigger) p.Text(28, 8, "Trigger", fonts.trigger, kGreen);
    else p.Text(28, 8, "Stop", fonts.stop, kRed);
    p.Dot(c.trigger ? kGreen : kRed);
    if (c.blinkOff) p.Dot(kBlack);
}

void DrawSingle(FramePainter& p, const DisplayFrameContent& c) {
    const LayoutFonts& f = kSingleFonts;
    switch (c.kind) {
    case ReadingKind::PlainReading: p.Text(40, 60, c.main.value, f.value, kYellow); break;
    case ReadingKind::OverloadReading: p.Text(50, 60, c.main.value, f.value, kYellow); break;
    case ReadingKind::OpenReading: p.Text(100, 60, c.main.value, f.value, kYellow); break;
    // Only the value is left out for exponent form; the name, unit and run status are still drawn.
    case ReadingKind::ExponentReading: break;
    }
    p.Text(100, 10, c.functionName, f.name, kWhite);
    // Must follow the value, whose cell covers rows 60 to 189: where a long value reaches x = 520,
    // the unit's cell clears it from row 170 down.
    p.Text(520, 170, acquire::UnitText(c.main.unitCode), f.unit, kYellow);
    DrawRunStatus(p, c, f);
}

void DrawDual(FramePainter& p, const DisplayFrameContent& c) {
    const LayoutFonts& f = kDualFonts;
    switch (c.kind) {
    case ReadingKind::PlainReading:
    case ReadingKind::OverloadReading: p.Text(100, 50, c.main.value, f.value, kYellow); break;
    case ReadingKind::OpenReading: p.Text(150, 60, c.main.value, f.value, kYellow); break;
    case ReadingKind::ExponentReading: break;
    }
    p.Text(100, 10, c.functionName, f.name, kWhite);
    // Drawn after the value because an open reading starts at row 60 and its cell, 100 high, would
    // otherwise wipe the line at row 150. The other readings end at row 149.
    p.Line(5, 150, 575, 150, kWhite);
    // dBm and dB are drawn lower than the other units.
    const int unitY = (c.main.unitCode == unit_code::dBm || c.main.unitCode == unit_code::dB) ? 170 : 100;
    p.Text(520, unitY, acquire::UnitText(c.main.unitCode), f.unit, kYellow);
    DrawRunStatus(p, c, f);
    p.Text(10, 160, c.secondaryLabel, f.trigger, kWhite);
    if (SecondaryValueShown(c.secondaryValue)) p.Text(140, 160, c.secondaryValue, f.secondary, kWhite);
    p.Text(523, 180, acquire::SecondaryUnitText(c.secondaryUnitCode), f.secondaryUnit, kWhite);
}

}  // namespace

bool StepRunStatus(bool trigger, int& blinkCount) {
    if (trigger) ++blinkCount;
    else blinkCount = 9;
    // After a Stop frame the count is 9, so the next Trigger frame makes it 10, blinks and resets
    // it to 0; the blink after that comes ten frames later. The test is for equality, so
    // blinkCount must come in below 10.
    if (blinkCount != 10) return false;
    blinkCount = 0;
    return true;
}

void DrawDisplayFrame(const DisplayFrameContent& content, QImage& frame) {
    // The image can be the control's own pixels, which still hold the previous reading, or a new
    // one whose pixels are not yet set.
    frame.fill(kBlack);
    FramePainter painter(frame);
    if (content.dual) DrawDual(painter, content);
    else DrawSingle(painter, content);
}

QImage DrawDisplayFrame(const DisplayFrameContent& content, QSize size) {
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_RGB32);
    DrawDisplayFrame(content, image);
    return image;
}
