/*
 * Chooses one SI prefix for the whole axis and divides each tick by its factor when labelling it.
 * generate has to set factor_ before it calls the base class, which asks getTickLabel for the
 * labels.
 */
#include "si_axis_ticker.h"

#include <algorithm>
#include <cmath>

trend::SiPrefix SiAxisTicker::PrefixOf(const QCPRange& range) const {
    // The end farther from zero decides: for -0.2 to 0.05 that is 0.2.
    return trend::PrefixFor(std::max(std::fabs(range.lower), std::fabs(range.upper)), unit_);
}

void SiAxisTicker::generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                            QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels) {
    factor_ = PrefixOf(range).factor;
    QCPAxisTicker::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
}

QString SiAxisTicker::getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) {
    // A tick a rounding error away from zero is zero.
    const double scaled = std::fabs(tick / factor_) < 1e-9 ? 0 : tick / factor_;
    return QCPAxisTicker::getTickLabel(scaled, locale, formatChar, precision);
}
