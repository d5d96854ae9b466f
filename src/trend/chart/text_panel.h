#pragma once
// A block of plain text lines in a fixed-pitch font, each laid out once and kept while its
// text is unchanged: the statistics beside the chart change a few digits per reading and
// would otherwise be laid out anew, and the window's layout with them, at every redraw.
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <vector>

class TextPanel : public QWidget {
public:
    // lines: how many the panel shows; columns: the characters of its widest line.
    TextPanel(int lines, int columns, QWidget* parent = nullptr);

    // The panel's text, lines separated by '\n'; repaints only the lines that changed, at once.
    void SetText(const QString& text);
    QString Text() const { return text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect LineRect(int line) const;

    QString text_;
    std::vector<QStaticText> lines_;
    int columns_;
};
