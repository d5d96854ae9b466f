/*
 * Draws a TrendStore as two lanes, main on the left axis and secondary on the right, with
 * statistics and buttons beside the chart. A timer that runs while the window is shown calls
 * Refresh, which moves the time range when following, returns early if nothing it compares has
 * changed, and otherwise has RedrawLane rebuild graphs, axis and statistics of both lanes. The
 * drawn fields remember the last redraw, and UINT64_MAX in drawnRevision_ forces the next one.
 * Pausing fixes each lane's limit, which keeps later readings out of the view.
 */
#include "trend_window.h"

#include <qcustomplot.h>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <fstream>

#include "legend_item.h"
#include "platform/message_box.h"
#include "si_axis_ticker.h"
#include "text_panel.h"
#include "trend/si_format.h"
#include "trend/trend_csv.h"

namespace {

// Trace colours by the trace's place in its series, one palette per axis.
const QColor kMainColours[] = {QColor(31, 119, 180),  QColor(214, 39, 40), QColor(44, 160, 44),
                               QColor(148, 103, 189), QColor(140, 86, 75), QColor(127, 127, 127)};
const QColor kSecondaryColours[] = {QColor(255, 127, 14), QColor(23, 190, 207), QColor(227, 119, 194),
                                    QColor(188, 189, 34)};

// The palettes repeat: trace 6 of the main lane takes colour 0 again, as does trace 4 of the
// secondary lane in its own palette.
QColor TraceColour(int lane, std::size_t trace) {
    return lane == 0 ? kMainColours[trace % std::size(kMainColours)]
                     : kSecondaryColours[trace % std::size(kSecondaryColours)];
}

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString TraceName(const trend::Trace& trace) {
    QString name = trace.label.empty() ? QStringLiteral("Reading") : Utf8(trace.label);
    const std::string_view unit = trend::BaseUnitSymbol(trace.unit);
    if (!unit.empty()) name += QStringLiteral(" (%1)").arg(Utf8(unit));
    return name;
}

// Valid for the two value axes only, whose tickers the constructor replaces. The time axis has a
// ticker of another type, which the static_cast would not notice.
SiAxisTicker& TickerOf(QCPAxis* axis) { return static_cast<SiAxisTicker&>(*axis->ticker()); }

QString GapCounts(const trend::SpanStatistics& s) {
    return QStringLiteral("%1 overload, %2 open").arg(s.overloads).arg(s.opens);
}

}  // namespace

TrendWindow::TrendWindow(trend::TrendStore& store, QWidget* parent) : QWidget(parent, Qt::Window), store_(store) {
    setWindowTitle(QStringLiteral("Trend"));
    setAccessibleName(windowTitle());
    resize(1000, 540);
    plot_ = new QCustomPlot(this);
    plot_->setMinimumSize(480, 300);
    plot_->setNoAntialiasingOnDrag(true);
    plot_->setNotAntialiasedElements(QCP::aePlottables);
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // The library drags and zooms only the bottom and left axes by default; the right one is added
    // for the secondary lane.
    plot_->axisRect()->setRangeDragAxes({plot_->xAxis, plot_->yAxis, plot_->yAxis2});
    plot_->axisRect()->setRangeZoomAxes({plot_->xAxis, plot_->yAxis, plot_->yAxis2});
    plot_->legend->setVisible(true);
    plot_->setAutoAddPlottableToLegend(false);  // the window adds its own entries
    // One paint buffer for every layer: the overlay's own (for selection, which the chart does
    // not use) would be cleared and copied at every redraw too.
    if (QCPLayer* overlay = plot_->layer(QStringLiteral("overlay"))) overlay->setMode(QCPLayer::lmLogical);
    plot_->legend->setBrush(QColor(255, 255, 255, 210));
    // Inset 0 is the legend, which the library places in the axis rectangle itself.
    plot_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    QSharedPointer<QCPAxisTickerTime> timeTicker(new QCPAxisTickerTime);
    timeTicker->setTimeFormat(QStringLiteral("%h:%m:%s"));
    plot_->xAxis->setTicker(timeTicker);
    // Below ten seconds in view the ticks need their milliseconds.
    connect(plot_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [timeTicker](const QCPRange& r) {
        timeTicker->setTimeFormat(r.size() < 10 ? QStringLiteral("%h:%m:%s.%z") : QStringLiteral("%h:%m:%s"));
    });
    plot_->xAxis->setLabel(QStringLiteral("Time (h:m:s)"));
    plot_->xAxis->setRange(0, kDefaultSpanSeconds);

    lanes_[0].name = "Main";
    lanes_[0].axis = plot_->yAxis;
    lanes_[1].name = "Secondary";
    lanes_[1].axis = plot_->yAxis2;
    for (int lane = 0; lane < 2; ++lane) {
        QCPAxis* axis = lanes_[lane].axis;
        // Set before the connection below, because UpdateAxisLabel casts the axis's ticker to this
        // type.
        axis->setTicker(QSharedPointer<SiAxisTicker>(new SiAxisTicker));
        // The label names the prefixed unit, so it has to follow each range change, a drag or zoom
        // by the user included.
        connect(axis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
                [this, lane] { UpdateAxisLabel(lane); });
    }
    plot_->yAxis2->setVisible(false);
    // A user who takes hold of the view keeps it: no more following or autoscaling.
    connect(plot_, &QCustomPlot::mousePress, this, [this] {
        SetFollowing(false);
        SetAutoscaling(false);
    });
    // Following stays on: the wheel changes the span, and the next Refresh puts that new span back
    // at the newest reading.
    connect(plot_, &QCustomPlot::mouseWheel, this, [this] { SetAutoscaling(false); });

    auto* side = new QVBoxLayout;
    for (Lane& lane : lanes_) {
        lane.statistics = new TextPanel(kStatisticsLines, kStatisticsColumns, this);
        side->addWidget(lane.statistics);
    }
    side->addStretch(1);
    struct ButtonSpec {
        const char* caption;
        bool checkable;
        void (TrendWindow::*toggled)(bool);
        void (TrendWindow::*clicked)();
    };
    // Each row sets either toggled or clicked, and the loop below connects the one that is set.
    const ButtonSpec specs[] = {
        {"Pause", true, &TrendWindow::SetPaused, nullptr},
        {"Follow", true, &TrendWindow::SetFollowing, nullptr},
        {"Autoscale", true, &TrendWindow::SetAutoscaling, nullptr},
        {"Clear", false, nullptr, &TrendWindow::Clear},
        {"Export CSV...", false, nullptr, &TrendWindow::ExportCsvAsked},
        {"Export PNG...", false, nullptr, &TrendWindow::ExportPngAsked},
    };
    for (const ButtonSpec& spec : specs) {
        auto* button = new QPushButton(QString::fromLatin1(spec.caption), this);
        button->setCheckable(spec.checkable);
        if (spec.toggled != nullptr) {
            const auto toggled = spec.toggled;
            connect(button, &QPushButton::toggled, this, [this, toggled](bool on) { (this->*toggled)(on); });
        } else {
            const auto clicked = spec.clicked;
            connect(button, &QPushButton::clicked, this, [this, clicked] { (this->*clicked)(); });
        }
        side->addWidget(button);
        buttons_.push_back(button);
    }
    // Checked once the buttons are connected and listed, so that toggled runs SetFollowing and
    // SetAutoscaling and the flags agree with the buttons.
    Button(QStringLiteral("Follow"))->setChecked(true);
    Button(QStringLiteral("Autoscale"))->setChecked(true);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(plot_, 1);
    layout->addLayout(side);

    timer_ = new QTimer(this);
    timer_->setInterval(kRedrawMs);
    connect(timer_, &QTimer::timeout, this, &TrendWindow::RedrawTick);
    // No spans are drawn yet, so both panels begin with "no readings in view".
    for (int lane = 0; lane < 2; ++lane) ShowStatistics(lane);
}

TrendWindow::~TrendWindow() = default;

// The caption is the key: changing one in the constructor's table means changing it in the setters
// too. An unknown caption gives nullptr.
QPushButton* TrendWindow::Button(const QString& caption) const {
    for (QPushButton* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

const trend::TrendSeries& TrendWindow::SeriesOf(int lane) const {
    return lane == 0 ? store_.Main() : store_.Secondary();
}

void TrendWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    timer_->start();
    // Draws at once instead of waiting for the first tick.
    Refresh();
}

// A closed chart costs nothing: the store goes on filling, nothing is drawn.
void TrendWindow::hideEvent(QHideEvent* e) {
    timer_->stop();
    QWidget::hideEvent(e);
}

void TrendWindow::SetPaused(bool paused) {
    paused_ = paused;
    // The limit is an exclusive index. Paused, it stays at the present end, so readings stored
    // later are left out of the chart, the statistics and the CSV export; UINT64_MAX lifts it.
    for (int lane = 0; lane < 2; ++lane) lanes_[lane].limit = paused ? SeriesOf(lane).End() : UINT64_MAX;
    // setChecked emits toggled, which calls this method again with the same value; the button
    // matches by then, so it goes no deeper. The other two setters work the same way.
    if (QPushButton* b = Button(QStringLiteral("Pause")); b && b->isChecked() != paused) b->setChecked(paused);
    drawnRevision_ = UINT64_MAX;
}

void TrendWindow::SetFollowing(bool following) {
    // No forced redraw is needed: if following moves the time range, Refresh sees that its ends
    // differ.
    following_ = following;
    if (QPushButton* b = Button(QStringLiteral("Follow")); b && b->isChecked() != following) b->setChecked(following);
}

void TrendWindow::SetAutoscaling(bool autoscaling) {
    autoscaling_ = autoscaling;
    if (QPushButton* b = Button(QStringLiteral("Autoscale")); b && b->isChecked() != autoscaling)
        b->setChecked(autoscaling);
    // Refresh does not compare the value axes, so without this a quiet store would leave the axes
    // unscaled until the next reading or change of view.
    drawnRevision_ = UINT64_MAX;
}

void TrendWindow::Clear() {
    store_.Clear();
    // The old limits were taken before the store was cleared; pausing again takes them from the
    // emptied series.
    if (paused_) SetPaused(true);
    settingRange_ = true;
    // Back to time zero, with the span the user had.
    plot_->xAxis->setRange(0, plot_->xAxis->range().size());
    settingRange_ = false;
    drawnRevision_ = UINT64_MAX;
    Refresh();
}

double TrendWindow::Newest() const {
    double newest = 0;
    for (int lane = 0; lane < 2; ++lane) {
        const trend::TrendSeries& s = SeriesOf(lane);
        // The pause limit counts here too, so a paused view that is following does not run ahead
        // of its readings.
        const std::uint64_t end = std::min(s.End(), lanes_[lane].limit);
        // When end is not above First() the lane has nothing to show, and end - 1 would lie
        // outside the series. With both lanes empty the result is 0.
        if (end > s.First()) newest = std::max(newest, s.At(end - 1).t);
    }
    return newest;
}

void TrendWindow::RedrawTick() {
    QElapsedTimer clock;
    clock.start();
    // A tick that drew nothing says nothing about the cost of drawing, so it stays out of the
    // average.
    if (!Refresh()) return;
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    // The first redraw sets the average, later ones move it by a fifth: an average of 10 ms and a
    // redraw of 20 ms give 12 ms.
    redrawMs_ = redrawMs_ == 0 ? ms : 0.8 * redrawMs_ + 0.2 * ms;
    // Stretches the interval as redraws get dearer, to hold their share of a core. If the share
    // were 0.1, 12 ms of drawing would ask for 120 ms between ticks, subject to the bounds below.
    const int interval = static_cast<int>(std::lround(redrawMs_ / kRedrawShareOfCore));
    timer_->setInterval(std::clamp(interval, kRedrawMs, kSlowestRedrawMs));
}

int TrendWindow::RedrawIntervalMs() const { return timer_->interval(); }

bool TrendWindow::Refresh() {
    // One column per pixel of the plot's width, and at least one when the layout leaves it no
    // width.
    const int columns = std::max(1, plot_->axisRect()->width());
    if (following_) {
        const double span = plot_->xAxis->range().size();
        const double newest = Newest();
        settingRange_ = true;
        // With a span of 60 s, a newest reading at 45 s shows 0 to 60, and one at 100 s shows 40
        // to 100.
        plot_->xAxis->setRange(newest > span ? newest - span : 0, newest > span ? newest : span);
        settingRange_ = false;
    }
    const QCPRange x = plot_->xAxis->range();
    // A paused view has what it had: only a change of the view redraws it.
    const std::uint64_t revision = paused_ && drawnRevision_ != UINT64_MAX ? drawnRevision_ : store_.Revision();
    if (revision == drawnRevision_ && x.lower == drawnT0_ && x.upper == drawnT1_ && columns == drawnColumns_)
        return false;
    drawnRevision_ = revision;
    drawnT0_ = x.lower;
    drawnT1_ = x.upper;
    drawnColumns_ = columns;
    for (int lane = 0; lane < 2; ++lane) RedrawLane(lane, x.lower, x.upper, columns);
    // Painted before the call returns, so that RedrawTick's clock includes the painting.
    plot_->replot(QCustomPlot::rpImmediateRefresh);
    return true;
}

void TrendWindow::RedrawLane(int index, double t0, double t1, int columns) {
    Lane& lane = lanes_[index];
    const trend::TrendSeries& series = SeriesOf(index);
    const auto& traces = series.Traces();
    std::vector<trend::TraceSpan> spans = trend::SummariseSpan(series, t0, t1, columns, lane.limit);
    // The axis carries the unit of the newest trace in view; traces of another unit in the
    // same span are left for a view of their own, never drawn against the wrong unit.
    lane.drawn.clear();
    // With nothing in view the lane keeps its last unit and label, and so does its axis.
    if (!spans.empty()) {
        const trend::Trace& newest = traces[spans.back().trace];
        lane.unit = newest.unit;
        lane.label = newest.label;
        TickerOf(lane.axis).SetUnit(lane.unit);
    }
    for (trend::TraceSpan& span : spans)
        if (traces[span.trace].unit == lane.unit) lane.drawn.push_back(std::move(span));

    while (lane.graphs.size() < lane.drawn.size()) lane.graphs.push_back(plot_->addGraph(plot_->xAxis, lane.axis));
    // Starts inverted, so lo <= hi stays false until a real value has been seen.
    double lo = INFINITY, hi = -INFINITY;
    for (std::size_t k = 0; k < lane.graphs.size(); ++k) {
        QCPGraph* graph = lane.graphs[k];
        // Graphs are kept for reuse when a view needs fewer of them; the surplus is emptied,
        // hidden and taken out of the legend.
        if (k >= lane.drawn.size()) {
            graph->data()->clear();
            graph->setVisible(false);
            ShowInLegend(graph, false);
            continue;
        }
        const trend::TraceSpan& span = lane.drawn[k];
        // The final true tells the library the keys are already ascending, so it does not sort
        // them; the spans must come in time order.
        graph->setData(QVector<double>(span.keys.begin(), span.keys.end()),
                       QVector<double>(span.values.begin(), span.values.end()), true);
        graph->setPen(QPen(TraceColour(index, span.trace), 1));
        QString name = QStringLiteral("%1: %2").arg(QString::fromLatin1(lane.name), TraceName(traces[span.trace]));
        if (span.statistics.overloads + span.statistics.opens > 0)
            name += QStringLiteral(", ") + GapCounts(span.statistics);
        if (graph->name() != name) graph->setName(name);
        graph->setVisible(true);
        ShowInLegend(graph, true);
        for (double v : span.values) {
            // The library draws NaN as a break in the line; it has no place in the axis range.
            if (std::isnan(v)) continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // The main axis stays even when empty; the secondary one appears only with something to draw.
    lane.axis->setVisible(index == 0 || !lane.drawn.empty());
    if (autoscaling_ && lo <= hi) {
        // Values from 1 to 3 get a pad of 0.1, so the axis runs from 0.9 to 3.1. A flat line at 5
        // gets 0.0005 on each side, and one at 0 gets 1e-12, since the range must not have zero
        // width.
        const double pad = hi > lo ? (hi - lo) * 0.05 : std::max(std::fabs(hi) * 1e-4, 1e-12);
        settingRange_ = true;
        lane.axis->setRange(lo - pad, hi + pad);
        settingRange_ = false;
    }
    // Called even if the range stood still, because the unit or the label may have changed.
    UpdateAxisLabel(index);
    ShowStatistics(index);
}

void TrendWindow::ShowInLegend(QCPGraph* graph, bool shown) {
    QCPLegend* legend = plot_->legend;
    if (legend->hasItemWithPlottable(graph) == shown) return;
    // The legend owns the entry and deletes it on removal, so a graph shown again gets a new one.
    if (shown) legend->addItem(new LegendItem(legend, graph));
    else legend->removeItem(legend->itemWithPlottable(graph));
}

void TrendWindow::UpdateAxisLabel(int index) {
    Lane& lane = lanes_[index];
    const std::string_view unit = trend::BaseUnitSymbol(lane.unit);
    // The ticker's generate uses the same function on the axis range, so the prefix named here
    // fits the numbers at the ticks.
    const trend::SiPrefix prefix = TickerOf(lane.axis).PrefixOf(lane.axis->range());
    QString label = lane.label.empty() ? QString::fromLatin1(lane.name) : Utf8(lane.label);
    if (!unit.empty()) label += QStringLiteral(" (%1%2)").arg(Utf8(prefix.symbol), Utf8(unit));
    lane.axis->setLabel(label);
}

void TrendWindow::ShowStatistics(int index) {
    Lane& lane = lanes_[index];
    if (lane.drawn.empty()) {
        lane.statistics->SetText(QStringLiteral("%1: no readings in view").arg(QString::fromLatin1(lane.name)));
        return;
    }
    // The statistics describe the last drawn span alone, the newest trace in view, not all the
    // lane's traces together.
    const trend::TraceSpan& span = lane.drawn.back();
    const trend::SpanStatistics& s = span.statistics;
    // Without a counted reading, as when the span holds only gaps, there is no value to show and a
    // dash stands in.
    auto value = [&](double v) { return s.count > 0 ? Utf8(trend::FormatValue(v, lane.unit)) : QStringLiteral("-"); };
    // A line added here needs room in kStatisticsLines, because the panel drops what goes beyond
    // its count.
    lane.statistics->SetText(
        QStringLiteral("%1: %2\n"
                       "Count    %3\n"
                       "Last     %4\n"
                       "Minimum  %5\n"
                       "Maximum  %6\n"
                       "Mean     %7\n"
                       "Std dev  %8\n"
                       "Rate     %9 /s\n"
                       "Gaps     %10")
            .arg(QString::fromLatin1(lane.name), TraceName(SeriesOf(index).Traces()[span.trace]))
            .arg(s.count)
            .arg(value(s.last), value(s.minimum), value(s.maximum), value(s.mean), value(s.standardDeviation))
            .arg(s.rate, 0, 'g', 4)
            .arg(GapCounts(s)));
}

QString TrendWindow::StatisticsText(int series) const { return lanes_[series].statistics->Text(); }

bool TrendWindow::ExportCsv(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const QCPRange x = plot_->xAxis->range();
    // Writes the time range in view, under the same limits as the chart, so a paused export leaves
    // out later readings.
    trend::WriteCsv(out, store_, x.lower, x.upper, lanes_[0].limit, lanes_[1].limit);
    // Closing flushes what is still buffered, so a failure of the last write is seen by fail()
    // below.
    out.close();
    return !out.fail();
}

bool TrendWindow::ExportPng(const std::string& path) const {
    // Saves the plot as last filled; no Refresh runs first, so readings since the last redraw are
    // not in the picture.
    return plot_->savePng(QString::fromLocal8Bit(path.c_str()));
}

void TrendWindow::ExportCsvAsked() {
    const auto path = platform::SaveFileDialog(this, QStringLiteral("Export CSV"), QStringLiteral("trend.csv"),
                                               QStringLiteral("CSV files (*.csv)"));
    // A cancelled dialog gives no path and ends without a message.
    if (path && !ExportCsv(*path)) platform::MessageBox(this, QStringLiteral("The file could not be written."));
}

void TrendWindow::ExportPngAsked() {
    const auto path = platform::SaveFileDialog(this, QStringLiteral("Export PNG"), QStringLiteral("trend.png"),
                                               QStringLiteral("PNG images (*.png)"));
    if (path && !ExportPng(*path)) platform::MessageBox(this, QStringLiteral("The file could not be written."));
}
