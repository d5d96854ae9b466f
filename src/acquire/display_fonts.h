#pragma once
// The display's fonts are given, as the meter software has always drawn them, by cell
// height (ascent + descent) and average character width in pixels, face "Arial" at
// weight 70. Qt sizes fonts by em, so the pixel size is chosen to give the cell height
// and a horizontal stretch to give the average width.
#include <QFont>

// The average width is the classic one of the font's OS/2 table (lower-case letters and
// the space weighted by English letter frequency), which is what the original face reports.
QFont DisplayFont(int cellHeight, int averageWidth);
