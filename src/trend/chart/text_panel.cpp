/*
 * Shows a fixed number of text lines in a widget of fixed size. SetText replaces the lines that
 * differ and repaints their area, while paintEvent draws all lines and leaves it to the clip
 * region to limit the work.
 */
#include "text_panel.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

TextPanel::TextPanel(int lines, int columns, QWidget* parent)
    : QWidget(parent), lines_(static_cast<std::size_t>(lines)), columns_(columns) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The size hint depends on the font and the line and column counts, not on the text, so new
    // text does not move the layout.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (QStaticText& line : lines_) line.setTextFormat(Qt::PlainText);
}

QSize TextPanel::sizeHint() const {
    const QFontMetrics m(font());
    return {m.horizontalAdvance(QLatin1Char('0')) * columns_ + 4, m.lineSpacing() * static_cast<int>(lines_.size())};
}

QRect TextPanel::LineRect(int line) const {
    const int spacing = QFontMetrics(font()).lineSpacing();
    return {0, line * spacing, width(), spacing};
}

void TextPanel::SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    const QStringList parts = text.split(QLatin1Char('\n'));
    QRect changed;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // A shorter text empties the lines below it; lines beyond the panel's count are dropped.
        const QString line = i < static_cast<std::size_t>(parts.size()) ? parts[static_cast<qsizetype>(i)] : QString();
        if (lines_[i].text() == line) continue;
        lines_[i].setText(line);
        changed |= LineRect(static_cast<int>(i));
    }
    // Painted now, with the chart's redraw, so the cost of a redraw is measured whole.
    if (!changed.isNull() && isVisible()) repaint(changed);
}

void TextPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    for (std::size_t i = 0; i < lines_.size(); ++i)
        p.drawStaticText(LineRect(static_cast<int>(i)).topLeft(), lines_[i]);
}
