#include "widgets/mem_dc.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <stdexcept>

namespace {

QGuiApplication& App() { return test_support::App<QGuiApplication>(); }

QImage Canvas(qreal ratio = 1.0) {
    QImage image(QSize(40, 30) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::blue);
    return image;
}

}  // namespace

TEST(XCMemDC, TargetChangesOnlyWhenTheOffScreenPictureIsCopied) {
    App();
    QImage target = Canvas();
    const QImage before = target.copy();
    {
        QPainter painter(&target);
        painter.setBackground(Qt::white);
        XCMemDC memDC(&painter, QRect(10, 5, 20, 10));
        ASSERT_TRUE(memDC.IsOffScreen());
        // Target coordinates, not the picture's own.
        memDC->fillRect(QRect(12, 6, 3, 3), Qt::red);
        EXPECT_EQ(target, before);
    }
    EXPECT_EQ(target.pixelColor(13, 7), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(20, 12), QColor(Qt::white));  // background fill of the rect
    EXPECT_EQ(target.pixelColor(9, 7), QColor(Qt::blue));     // outside the rect: untouched
    EXPECT_EQ(target.pixelColor(30, 7), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(13, 15), QColor(Qt::blue));
}

TEST(XCMemDC, HighDensityTargetGetsAPictureOfItsOwnResolution) {
    App();
    QImage target = Canvas(2.0);
    {
        QPainter painter(&target);
        XCMemDC memDC(&painter);  // the whole device
        EXPECT_EQ(memDC.Rect(), QRect(0, 0, 40, 30));
        memDC->fillRect(QRect(5, 5, 1, 1), Qt::red);
    }
    // One logical pixel is a crisp 2 x 2 block, not a scaled-up blur.
    for (int y = 10; y <= 11; ++y)
        for (int x = 10; x <= 11; ++x) EXPECT_EQ(target.pixelColor(x, y), QColor(Qt::red));
    EXPECT_NE(target.pixelColor(12, 10), QColor(Qt::red));
}

TEST(XCMemDC, RefusesAMissingTarget) { EXPECT_THROW(XCMemDC(nullptr), std::invalid_argument); }
