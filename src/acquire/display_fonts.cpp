/*
 * Finds a font whose cell height and average character width match the requested pixels.
 * MakeDisplayFont takes the pixel size from the height of a reference font, then measures the font
 * at that size and stretches it to the width. DisplayFont keeps each result under the two
 * requested numbers.
 */
#include "display_fonts.h"

#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace {

constexpr int kReferencePixelSize = 100;
constexpr int kWeight = 70;  // thinner than "thin"; the face has no such weight and draws its regular

// Weights per thousand of 'a'..'z', then the space.
constexpr std::array<int, 27> kLetterWeights = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                                56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};

QFont BaseFont(int pixelSize, int stretch) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(static_cast<QFont::Weight>(kWeight));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setPixelSize(pixelSize);
    font.setStretch(stretch);
    return font;
}

double WeightedAverageWidth(const QFontMetricsF& metrics) {
    double sum = 0;
    for (std::size_t i = 0; i < kLetterWeights.size(); ++i) {
        // Index 26, the last, is the space. The weights add up to 1000, hence the division below.
        const QChar c = i + 1 < kLetterWeights.size() ? QChar(u'a' + static_cast<char16_t>(i)) : QChar(u' ');
        sum += kLetterWeights[i] * metrics.horizontalAdvance(c);
    }
    return sum / 1000.0;
}

QFont MakeDisplayFont(int cellHeight, int averageWidth) {
    const QFontMetricsF reference(BaseFont(kReferencePixelSize, QFont::Unstretched));
    // If the reference measured 125 high, a cell height of 100 would give 80 pixels; the size is
    // kept at 1 or more because Qt rejects zero.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(cellHeight * kReferencePixelSize / reference.height())));
    // Measured at the chosen size, because the stretch is a percentage of this width: a natural 50
    // with 60 wanted gives 120.
    const double naturalWidth = WeightedAverageWidth(QFontMetricsF(BaseFont(pixelSize, QFont::Unstretched)));
    const int stretch = naturalWidth > 0 ? static_cast<int>(std::lround(100.0 * averageWidth / naturalWidth)) : 100;
    return BaseFont(pixelSize, std::clamp(stretch, 1, 4000));
}

}  // namespace

QFont DisplayFont(int cellHeight, int averageWidth) {
    // Measuring takes longer than drawing a frame, so each size is worked out once
    // (window thread only).
    static std::map<std::pair<int, int>, QFont> cache;
    const auto key = std::make_pair(cellHeight, averageWidth);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, MakeDisplayFont(cellHeight, averageWidth)).first;
    return it->second;
}
