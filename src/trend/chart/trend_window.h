#pragma once
// The "Trend" window: the main reading (left axis) and the secondary reading (right axis)
// against time, redrawn from the trend store on its own timer, with the statistics of the
// visible span beside it. Pause freezes the view while readings keep arriving; Follow
// keeps the newest reading at the right edge; the mouse drags and the wheel zooms.
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "trend/span_summary.h"
#include "trend/trend_store.h"

class QCPAxis;
class QCPGraph;
class QCustomPlot;
class QPushButton;
class QTimer;
class TextPanel;

class TrendWindow : public QWidget {
    Q_OBJECT
public:
    // The chart is redrawn on its own timer, never per reading: at most five times a second,
    // and less often where a redraw costs more, so that the redraws measured take no more
    // than 0.15 % of a core (with what Qt does around them, about 0.3 %) whatever the meter's
    // pace; an unpaced meter's display waits for the chart no longer than that either.
    static constexpr int kRedrawMs = 200;
    static constexpr int kSlowestRedrawMs = 2000;
    static constexpr double kRedrawShareOfCore = 0.0015;
    static constexpr double kDefaultSpanSeconds = 60;
    // The statistics panel of a series: its heading and eight figures.
    static constexpr int kStatisticsLines = 9;
    static constexpr int kStatisticsColumns = 34;

    explicit TrendWindow(trend::TrendStore& store, QWidget* parent = nullptr);
    ~TrendWindow() override;

    // One redraw from the store; the timer calls it, and does nothing while paused or
    // when neither the readings nor the view changed. True when it redrew.
    bool Refresh();
    int RedrawIntervalMs() const;

    void SetPaused(bool paused);
    void SetFollowing(bool following);
    void SetAutoscaling(bool autoscaling);
    void Clear();
    bool Paused() const { return paused_; }
    bool Following() const { return following_; }
    bool Autoscaling() const { return autoscaling_; }

    // The visible data as comma-separated text, the chart as a picture; false on failure.
    bool ExportCsv(const std::string& path) const;
    bool ExportPng(const std::string& path) const;

    // For tests and benchmarks: the plot, what the last redraw drew of series 0 (main) or
    // 1 (secondary), and the statistics panel's text of a series.
    QCustomPlot* Plot() const { return plot_; }
    const std::vector<trend::TraceSpan>& Drawn(int series) const { return lanes_[series].drawn; }
    QString StatisticsText(int series) const;
    QPushButton* Button(const QString& caption) const;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    struct Lane {          // one series on its own value axis
        const char* name;  // "Main", "Secondary"
        QCPAxis* axis = nullptr;
        std::vector<QCPGraph*> graphs;  // reused from redraw to redraw
        std::vector<trend::TraceSpan> drawn;
        trend::BaseUnit unit = trend::BaseUnit::None;
        std::string label;
        TextPanel* statistics = nullptr;
        std::uint64_t limit = UINT64_MAX;  // the end of the frozen view while paused
    };

    const trend::TrendSeries& SeriesOf(int lane) const;
    void RedrawLane(int lane, double t0, double t1, int columns);
    void ShowInLegend(QCPGraph* graph, bool shown);  // its own entry, added or removed
    void UpdateAxisLabel(int lane);
    void ShowStatistics(int lane);
    void RedrawTick();
    void ExportCsvAsked();
    void ExportPngAsked();
    double Newest() const;

    trend::TrendStore& store_;
    QCustomPlot* plot_ = nullptr;
    QTimer* timer_ = nullptr;
    std::array<Lane, 2> lanes_;
    std::vector<QPushButton*> buttons_;
    bool paused_ = false, following_ = true, autoscaling_ = true;
    bool settingRange_ = false;  // the program, not the user, moves the axes
    std::uint64_t drawnRevision_ = UINT64_MAX;
    double drawnT0_ = 0, drawnT1_ = 0;
    int drawnColumns_ = 0;
    double redrawMs_ = 0;  // what a redraw costs, smoothed
};
