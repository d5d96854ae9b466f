#include "xp_button.h"

#include "mem_dc.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>

namespace {

constexpr int kGradientSteps = 64;
constexpr int kCornerEllipse = 10;
constexpr int kEdge = 2;  // width and height of a sunken edge at standard resolution
// The embossed disabled caption: a highlight one pixel down-right under the shadow.
const QColor kDisabledHighlight(255, 255, 255);
const QColor kDisabledShadow(128, 128, 128);

enum Edge { Left, Top, Right, Bottom };

QPen FramePen(int r, int g, int b, int width) {
    return QPen(QColor(r, g, b), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// Colour of gradient step k: lighter without the pressed look, warmer under the mouse.
QColor GradientStep(int k, bool hover, bool pressedLook) {
    const int a = 255 - k / 4;
    const int b = 255 - k / 3;
    const int c = 255 - k / 5;
    if (hover && pressedLook) return QColor(a, a, b);
    if (hover) return QColor(a, a, c);
    if (pressedLook) return QColor(b, b, a);
    return QColor(b, b, c);
}

}  // namespace

CXPButton::CXPButton(QWidget* parent) : CXPButton(QString(), parent) {}

CXPButton::CXPButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent),
      m_outlinePen(QColor(0, 0, 0), 1),
      m_hoverPens{FramePen(250, 196, 88, 3), FramePen(252, 210, 121, 2), FramePen(251, 202, 106, 3),
                  FramePen(229, 151, 0, 2)},
      m_focusPens{FramePen(153, 198, 252, 3), FramePen(162, 201, 255, 2), FramePen(162, 189, 252, 3),
                  FramePen(162, 201, 255, 2)},
      m_hoverBrush(QColor(222, 223, 236)),
      m_normalBrush(QColor(222, 223, 236)) {
    // The whole face is painted here; nothing of the style may show through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // An owner-drawn button is never made the dialog's Enter target by the focus; in a
    // dialog Qt would otherwise keep the first focused one as default, and so darker.
    setAutoDefault(false);
}

CXPButton::~CXPButton() = default;

void CXPButton::enterEvent(QEnterEvent* event) {
    // A disabled button takes no mouse input, so it never lights up.
    if (isEnabled()) {
        m_trackingMouse = 1;
        OnMouseHover();
    }
    QPushButton::enterEvent(event);
}

void CXPButton::leaveEvent(QEvent* event) {
    OnMouseLeave();
    QPushButton::leaveEvent(event);
}

void CXPButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        m_hover = isEnabled() && underMouse() ? 1 : 0;
        update();
    }
    QPushButton::changeEvent(event);
}

void CXPButton::OnMouseHover() {
    m_hover = 1;
    update();
}

void CXPButton::OnMouseLeave() {
    m_trackingMouse = 0;
    m_hover = 0;
    update();
}

void CXPButton::paintEvent(QPaintEvent*) {
    QPainter target(this);
    ItemState state;
    state.focus = hasFocus();
    state.selected = isDown();
    state.isDefault = isDefault();
    state.disabled = !isEnabled();
    DrawItem(&target, rect(), state);
}

void CXPButton::DrawItem(QPainter* target, const QRect& rect, const ItemState& state) {
    XCMemDC memDC(target, rect);
    QPainter& dc = *memDC;
    dc.setRenderHint(QPainter::Antialiasing, false);

    dc.setPen(m_outlinePen);
    dc.setBrush(Qt::white);
    dc.drawRoundedRect(rect.adjusted(0, 0, -1, -1), kCornerEllipse / 2, kCornerEllipse / 2);

    m_pressedLook = m_focused = state.focus ? 1 : 0;
    if (state.selected || state.isDefault) m_pressedLook = 1;

    const QRect inner = rect.adjusted(kEdge, kEdge, -kEdge, -kEdge);
    const QBrush previousBrush = dc.brush();
    dc.setBrush(m_hover ? m_hoverBrush : m_normalBrush);
    DrawGradient(dc, inner);
    if (m_focused || m_hover) DrawFrame(dc, inner);
    dc.setBrush(previousBrush);

    DrawCaption(dc, inner, state);
}

void CXPButton::DrawGradient(QPainter& dc, const QRect& inner) const {
    std::array<QColor, kGradientSteps> steps;
    for (int k = 0; k < kGradientSteps; ++k) steps[k] = GradientStep(k, m_hover, m_pressedLook);
    const int h = std::max(inner.height(), 1);
    // Rows are numbered in button coordinates, so the last rows of a short button clamp
    // to the darkest step rather than leaving a row unpainted.
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        const int k = std::min(y * (kGradientSteps - 1) / h, kGradientSteps - 1);
        dc.fillRect(QRect(inner.left(), y, inner.width(), 1), steps[k]);
    }
}

void CXPButton::DrawFrame(QPainter& dc, const QRect& inner) const {
    // The orange frame wins over the blue one while the mouse is over the button.
    const QPen* pens = (m_hover || !m_focused) ? m_hoverPens : m_focusPens;
    const int l = inner.left(), t = inner.top();
    const int r = inner.left() + inner.width(), b = inner.top() + inner.height();
    dc.setPen(pens[Left]);
    dc.drawLine(l, b - 3, l, t + 2);
    dc.setPen(pens[Right]);
    dc.drawLine(r - 1, b - 3, r - 1, t + 2);
    dc.setPen(pens[Top]);
    dc.drawLine(l + 2, t, r - 2, t);
    dc.setPen(pens[Bottom]);
    dc.drawLine(l + 2, b, r - 2, b);
}

void CXPButton::DrawCaption(QPainter& dc, const QRect& inner, const ItemState& state) const {
    const QString caption = text();
    if (caption.isEmpty()) return;
    // The off-screen context's own default font, as the face has always been drawn;
    // the control's font is deliberately not used.
    const QFontMetrics metrics(dc.font());
    const QSize extent(metrics.horizontalAdvance(caption), metrics.height());
    QPoint pt(inner.left() + (inner.width() - extent.width()) / 2,
              inner.top() + (inner.height() - extent.height()) / 2);
    if (state.selected) pt += QPoint(1, 1);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    dc.setBackgroundMode(Qt::TransparentMode);
    if (state.disabled) {
        dc.setPen(kDisabledHighlight);
        dc.drawText(QRect(pt + QPoint(1, 1), extent), flags, caption);
        dc.setPen(kDisabledShadow);
    } else {
        dc.setPen(QColor(0, 0, 0));
    }
    dc.drawText(QRect(pt, extent), flags, caption);
}
