#pragma once
// The main display control (IDC_DISPLAY): 580 x 250 pixels in the near-black of its bitmap,
// showing the last frame drawn into it (kept across repaints).
#include <QImage>
#include <QWidget>
#include <functional>

class DisplayControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 580;
    static constexpr int kHeight = 250;
    explicit DisplayControl(QWidget* parent = nullptr);

    // Has draw write a frame straight into the control's pixels in area (cut to the control,
    // nothing when that is empty), given as an RGB32 image, and repaints: no frame is
    // allocated or copied.
    void DrawFrame(const QRect& area, const std::function<void(QImage&)>& draw);
    const QImage& Shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shown_;
};
