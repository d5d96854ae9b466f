#include "legend_item.h"

#include <QFontMetrics>

namespace {

// The plottable's own icon drawing is protected, open to the library's legend item only; its
// address, taken through a class that makes it public, calls it on any plottable.
struct IconOf : QCPAbstractPlottable {
    using QCPAbstractPlottable::drawLegendIcon;
};

}  // namespace

const QStaticText& LegendItem::Text() const {
    const QString& name = mPlottable->name();
    const QFont font = getFont();
    if (name != name_ || font != font_ || size_.isEmpty()) {
        name_ = name;
        font_ = font;
        text_.setTextFormat(Qt::PlainText);
        text_.setText(name);
        text_.prepare(QTransform(), font);
        const QFontMetrics metrics(font);
        size_ = QSize(metrics.horizontalAdvance(name), metrics.height());
    }
    return text_;
}

void LegendItem::draw(QCPPainter* painter) {
    if (mPlottable == nullptr) return;
    const QStaticText& text = Text();
    const QSize icon = mParentLegend->iconSize();
    // A text lower than the icon is centred on it, a taller one aligned with its top.
    const int textTop = mRect.y() + std::max(0, (icon.height() - size_.height()) / 2);
    painter->setFont(font_);
    painter->setPen(QPen(getTextColor()));
    painter->drawStaticText(mRect.x() + icon.width() + mParentLegend->iconTextPadding(), textTop, text);
    const QRect iconRect(mRect.topLeft(), icon);
    painter->save();
    painter->setClipRect(iconRect, Qt::IntersectClip);
    (mPlottable->*&IconOf::drawLegendIcon)(painter, iconRect);
    painter->restore();
    if (getIconBorderPen().style() != Qt::NoPen) {
        painter->setPen(getIconBorderPen());
        painter->setBrush(Qt::NoBrush);
        const int halfPen = qCeil(painter->pen().widthF() * 0.5) + 1;
        painter->setClipRect(mOuterRect.adjusted(-halfPen, -halfPen, halfPen, halfPen));
        painter->drawRect(iconRect);
    }
}

QSize LegendItem::minimumOuterSizeHint() const {
    if (mPlottable == nullptr) return {};
    Text();
    const QSize icon = mParentLegend->iconSize();
    return {icon.width() + mParentLegend->iconTextPadding() + size_.width() + mMargins.left() + mMargins.right(),
            std::max(size_.height(), icon.height()) + mMargins.top() + mMargins.bottom()};
}
