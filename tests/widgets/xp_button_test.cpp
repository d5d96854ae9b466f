#include "button_states.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDialog>
#include <QLineEdit>
#include <QRect>
#include <QTest>
#include <QWindow>
#include <optional>

using button_states::Look;
using button_states::Render;
using button_states::Stage;

namespace {

const QColor kHoverLeft(250, 196, 88);
const QColor kHoverRight(251, 202, 106);
const QColor kFocusLeft(153, 198, 252);
const QColor kFocusRight(162, 189, 252);

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Pixel just inside the left and right frame edges, half-way down.
QColor LeftEdge(const QImage& image) { return At(image, 2, image.height() / 2); }
QColor RightEdge(const QImage& image) { return At(image, image.width() - 3, image.height() / 2); }

// Bounding box of the caption: pixels clearly darker than any gradient step, searched
// inside the frame so the black outline does not count.
std::optional<QRect> CaptionBox(const QImage& image, int darkerThan) {
    QRect box;
    for (int y = 5; y < image.height() - 5; ++y)
        for (int x = 5; x < image.width() - 5; ++x)
            if (qGray(image.pixel(x, y)) < darkerThan) box |= QRect(x, y, 1, 1);
    if (box.isNull()) return std::nullopt;
    return box;
}

}  // namespace

TEST(CXPButton, FrameFollowsMouseAndFocus) {
    struct Case {
        Look look;
        QColor left, right;
    };
    const QImage normal = Render(Look::Normal);
    const Case cases[] = {
        {Look::Normal, LeftEdge(normal), RightEdge(normal)},
        {Look::Hover, kHoverLeft, kHoverRight},
        {Look::Focus, kFocusLeft, kFocusRight},
        {Look::FocusHover, kHoverLeft, kHoverRight},  // orange wins under the mouse
    };
    EXPECT_NE(LeftEdge(normal), kHoverLeft);
    EXPECT_NE(LeftEdge(normal), kFocusLeft);
    for (const Case& c : cases) {
        const QImage image = Render(c.look);
        EXPECT_EQ(LeftEdge(image), c.left) << static_cast<int>(c.look);
        EXPECT_EQ(RightEdge(image), c.right) << static_cast<int>(c.look);
    }
}

TEST(CXPButton, LeavingRemovesTheOrangeFrameOrRevealsTheFocusFrame) {
    Stage plain(QSize(80, 30));
    const QColor before = LeftEdge(plain.Render());
    plain.Enter();
    EXPECT_EQ(LeftEdge(plain.Render()), kHoverLeft);
    plain.Leave();
    EXPECT_EQ(LeftEdge(plain.Render()), before);

    Stage focused(QSize(80, 30));
    focused.Focus();
    focused.Enter();
    EXPECT_EQ(LeftEdge(focused.Render()), kHoverLeft);
    focused.Leave();
    EXPECT_EQ(LeftEdge(focused.Render()), kFocusLeft);
}

TEST(CXPButton, GradientStepsAndPressedLook) {
    // 100 px tall: inner height 96, row 50 uses step 50*63/96 = 32; the last inner
    // row (97) clamps to step 63.
    const QImage normal = Render(Look::Normal, QSize(80, 100), "");
    EXPECT_EQ(At(normal, 40, 50), QColor(245, 245, 249));
    EXPECT_EQ(At(normal, 40, 97), QColor(234, 234, 243));
    const QImage pressed = Render(Look::Pressed, QSize(80, 100), "");
    EXPECT_EQ(At(pressed, 40, 50), QColor(245, 245, 247));
    EXPECT_EQ(At(pressed, 40, 97), QColor(234, 234, 240));
    const QImage hover = Render(Look::Hover, QSize(80, 100), "");
    EXPECT_EQ(At(hover, 40, 50), QColor(247, 247, 249));
    const QImage focusHover = Render(Look::FocusHover, QSize(80, 100), "");
    EXPECT_EQ(At(focusHover, 40, 50), QColor(247, 247, 245));
}

TEST(CXPButton, ShortButtonPaintsEveryInnerRowDownToTheDarkestStep) {
    // Inner height 16 (< 64 steps): no row may keep the background, and the rows at
    // the bottom are the darkest step.
    const QImage image = Render(Look::Normal, QSize(60, 20), "");
    const QColor background = image.pixelColor(0, 0);  // corner outside the outline
    for (int y = 2; y <= 17; ++y) {
        const QColor c = At(image, 30, y);
        EXPECT_NE(c, background) << "row " << y;
        EXPECT_EQ(c.red(), c.green()) << "row " << y;
        EXPECT_GT(c.blue(), c.red()) << "row " << y;  // bluish gradient, not the outline
    }
    EXPECT_EQ(At(image, 30, 17), QColor(234, 234, 243));
    EXPECT_EQ(At(image, 30, 16), QColor(234, 234, 243));
}

TEST(CXPButton, PressedCaptionMovesOnePixelDownRightAndReleaseRestoresIt) {
    Stage stage(QSize(80, 30));
    const auto normal = CaptionBox(stage.Render(), 128);
    ASSERT_TRUE(normal);
    stage.Press();
    const auto pressed = CaptionBox(stage.Render(), 128);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->topLeft(), normal->topLeft() + QPoint(1, 1));
    EXPECT_EQ(pressed->size(), normal->size());
    stage.Release();
    EXPECT_EQ(CaptionBox(stage.Render(), 128), normal);
}

TEST(CXPButton, InADialogAButtonThatLostTheFocusLooksNormalAgain) {
    // Dialogs make a focused push button their Enter target and keep the first one as
    // that target afterwards; no button of ours may keep the darker look for it.
    const QImage normal = Render(Look::Normal, QSize(80, 30), "");
    QDialog dialog;
    auto* button = new CXPButton(&dialog);
    auto* edit = new QLineEdit(&dialog);
    button->setGeometry(10, 10, 80, 30);
    edit->setGeometry(10, 50, 80, 20);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    button->setFocus();
    QCoreApplication::processEvents();
    edit->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(button->grab().toImage().convertToFormat(QImage::Format_RGB32), normal);
}

TEST(CXPButton, DisabledCaptionIsEmbossedGreyAndShowsNoHoverFrame) {
    const QImage normal = Render(Look::Normal);
    const QImage disabled = Render(Look::DisabledHover);
    EXPECT_TRUE(CaptionBox(normal, 60));          // black text
    EXPECT_FALSE(CaptionBox(disabled, 110));      // nothing near black
    const auto grey = CaptionBox(disabled, 160);  // but a grey caption is there
    ASSERT_TRUE(grey);
    bool shadowGrey = false;
    for (int y = grey->top(); y <= grey->bottom(); ++y)
        for (int x = grey->left(); x <= grey->right(); ++x)
            if (disabled.pixelColor(x, y) == QColor(128, 128, 128)) shadowGrey = true;
    EXPECT_TRUE(shadowGrey);
    EXPECT_EQ(LeftEdge(disabled), LeftEdge(normal));
}

TEST(CXPButton, DisablingUnderTheMouseDropsTheOrangeFrame) {
    Stage stage(QSize(80, 30));
    stage.Enter();
    stage.button->setEnabled(false);
    EXPECT_NE(LeftEdge(stage.Render()), kHoverLeft);
}

TEST(CXPButton, RealMouseMovesHandTheOrangeFrameFromButtonToButton) {
    Stage stage(QSize(80, 30));
    QWindow* window = stage.window.windowHandle();
    ASSERT_NE(window, nullptr);
    const auto moveTo = [&](QWidget* target) {
        const QPoint at = target->mapTo(&stage.window, target->rect().center());
        QTest::mouseMove(window, at);
        QCoreApplication::processEvents();
    };
    moveTo(stage.button);
    EXPECT_EQ(LeftEdge(stage.Render()), kHoverLeft);
    moveTo(stage.other);
    EXPECT_NE(LeftEdge(stage.Render()), kHoverLeft);
    EXPECT_EQ(LeftEdge(stage.other->grab().toImage().convertToFormat(QImage::Format_RGB32)), kHoverLeft);
}
