#pragma once
// Value-axis ticks in base units, labelled with the SI prefix the axis range calls for
// (the axis label names the prefixed unit, e.g. "DCV (mV)").
#include <qcustomplot.h>

#include "trend/si_format.h"

class SiAxisTicker : public QCPAxisTicker {
public:
    // The unit of the axis's values, which says whether its labels take a prefix.
    void SetUnit(trend::BaseUnit unit) { unit_ = unit; }
    // The prefix every label of the axis over range takes.
    trend::SiPrefix PrefixOf(const QCPRange& range) const;

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision, QVector<double>& ticks,
                  QVector<double>* subTicks, QVector<QString>* tickLabels) override;

protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

private:
    double factor_ = 1;
    trend::BaseUnit unit_ = trend::BaseUnit::None;
};
