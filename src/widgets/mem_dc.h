#pragma once
// XCMemDC: an off-screen drawing context. Everything drawn through it lands in an
// off-screen picture of the target's pixel ratio, copied to the target in one block when
// the object goes out of scope, so a repaint never shows a half-drawn frame. A printer
// target is drawn straight into, as it never flickers.
#include <QImage>
#include <QPainter>
#include <QRect>

class XCMemDC {
public:
    // target must not be null; an empty rect means the target's clip box (its whole
    // device when it has no clipping).
    explicit XCMemDC(QPainter* target, const QRect& rect = QRect());
    ~XCMemDC();
    XCMemDC(const XCMemDC&) = delete;
    XCMemDC& operator=(const XCMemDC&) = delete;

    QPainter* operator->() { return m_pDC; }
    QPainter& operator*() { return *m_pDC; }
    const QRect& Rect() const { return m_rect; }
    bool IsOffScreen() const { return m_bMemDC; }

private:
    QPainter* m_target;
    QRect m_rect;
    QImage m_bitmap;
    QPainter m_memDC;
    QPainter* m_pDC;  // where drawing goes: m_memDC, or the target itself
    bool m_bMemDC;
};
