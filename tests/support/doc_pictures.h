#pragma once
// The README's pictures in docs/: a test renders each one afresh, saves it under the build
// tree, and checks that the committed copy still looks like it (same size, nearly every
// pixel alike), so a change of the window shows up. MULTAVI_UPDATE_DOCS=1 writes fresh
// copies to docs/ instead.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_paths.h"

namespace test_support {

// Share of pixels that differ in any channel; 1 when the sizes differ.
inline double PictureDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    long differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) differing += x.pixel(col, row) != y.pixel(col, row);
    }
    return static_cast<double>(differing) / (x.width() * x.height());
}

// Saves picture as screenshots/savedAs and checks (or, asked to, refreshes) docs/name.
inline void CheckDocPicture(const QImage& picture, const std::string& name, const std::string& savedAs) {
    const std::filesystem::path docs = std::filesystem::path(MULTAVI_SOURCE_DIR) / "docs";
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QString::fromStdString(ScreenshotDir() + "/" + savedAs)));
    const std::filesystem::path doc = docs / name;
    if (std::getenv("MULTAVI_UPDATE_DOCS") != nullptr) {
        std::filesystem::create_directories(docs);
        EXPECT_TRUE(picture.save(QString::fromStdString(doc.string())));
        return;
    }
    const QImage committed(QString::fromStdString(doc.string()));
    ASSERT_FALSE(committed.isNull()) << doc << " is missing; run this test with MULTAVI_UPDATE_DOCS=1";
    // Font smoothing may differ a little between machines; a changed window differs a lot.
    EXPECT_LT(PictureDifference(picture, committed), 0.02)
        << doc << " no longer shows the window; run this test with MULTAVI_UPDATE_DOCS=1 and commit it";
}

}  // namespace test_support
