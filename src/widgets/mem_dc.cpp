#include "mem_dc.h"

#include <QPaintDevice>
#include <QPixmap>
#include <stdexcept>

namespace {

// The whole device in the painter's logical units: images and pixmaps report their size
// in pixels, widgets already in logical units.
QSize LogicalSize(QPaintDevice* device) {
    switch (device->devType()) {
    case QInternal::Image: return static_cast<QImage*>(device)->deviceIndependentSize().toSize();
    case QInternal::Pixmap: return static_cast<QPixmap*>(device)->deviceIndependentSize().toSize();
    default: return QSize(device->width(), device->height());
    }
}

QRect ClipBox(QPainter* target) {
    if (target->hasClipping()) return target->clipBoundingRect().toAlignedRect();
    return QRect(QPoint(0, 0), LogicalSize(target->device()));
}

}  // namespace

XCMemDC::XCMemDC(QPainter* target, const QRect& rect) : m_target(target), m_pDC(target), m_bMemDC(false) {
    if (target == nullptr || !target->isActive()) throw std::invalid_argument("XCMemDC needs an active target painter");
    m_rect = rect.isEmpty() ? ClipBox(target) : rect;
    m_bMemDC = target->device()->devType() != QInternal::Printer;
    if (m_bMemDC) {
        const qreal ratio = target->device()->devicePixelRatioF();
        m_bitmap = QImage(m_rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_bitmap.setDevicePixelRatio(ratio);
        m_memDC.begin(&m_bitmap);
        // Drawing keeps the target's coordinates: the picture's origin is the rect's corner.
        m_memDC.translate(-m_rect.topLeft());
        m_pDC = &m_memDC;
    }
    m_pDC->fillRect(m_rect, target->background());
}

XCMemDC::~XCMemDC() {
    if (!m_bMemDC) return;
    m_memDC.end();
    const QPainter::CompositionMode previous = m_target->compositionMode();
    m_target->setCompositionMode(QPainter::CompositionMode_Source);
    m_target->drawImage(m_rect.topLeft(), m_bitmap);
    m_target->setCompositionMode(previous);
}
