#pragma once
// The owner-drawn push button of the main window and the connection dialog: a rounded
// outline, a light vertical gradient, an orange frame under the mouse, a blue frame with
// the keyboard focus, a darker gradient while pressed, focused or default, and a caption
// that moves one pixel down and right while pressed.
#include <QBrush>
#include <QPen>
#include <QPushButton>

class QPainter;

class CXPButton : public QPushButton {
    Q_OBJECT
public:
    explicit CXPButton(QWidget* parent = nullptr);
    CXPButton(const QString& caption, QWidget* parent = nullptr);
    ~CXPButton() override;

    // The states one drawing depends on, read from the button when it paints.
    struct ItemState {
        bool focus = false;
        bool selected = false;  // pressed
        bool isDefault = false;
        bool disabled = false;
    };

    // Paints the whole button into target at rect, through one off-screen copy.
    void DrawItem(QPainter* target, const QRect& rect, const ItemState& state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnMouseHover();
    void OnMouseLeave();
    void DrawGradient(QPainter& dc, const QRect& inner) const;
    void DrawFrame(QPainter& dc, const QRect& inner) const;
    void DrawCaption(QPainter& dc, const QRect& inner, const ItemState& state) const;

    QPen m_outlinePen;
    QPen m_hoverPens[4];  // left, top, right, bottom
    QPen m_focusPens[4];
    QBrush m_hoverBrush;
    QBrush m_normalBrush;

    int m_hover = 0;
    int m_trackingMouse = 0;
    int m_focused = 0;
    int m_pressedLook = 0;
};
