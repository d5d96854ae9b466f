#pragma once
// A legend entry whose text is laid out once per name and font, not at every redraw.
#include <qcustomplot.h>

#include <QStaticText>

class LegendItem : public QCPPlottableLegendItem {
public:
    LegendItem(QCPLegend* legend, QCPAbstractPlottable* plottable) : QCPPlottableLegendItem(legend, plottable) {}

protected:
    void draw(QCPPainter* painter) override;
    QSize minimumOuterSizeHint() const override;

private:
    // The text of the plottable's name, laid out again only when the name or font changed.
    const QStaticText& Text() const;

    mutable QStaticText text_;
    mutable QString name_;
    mutable QFont font_;
    mutable QSize size_;
};
