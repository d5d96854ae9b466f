// Writes each look of the button to a PNG file so a person can look at them.
#include "button_states.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QString>

TEST(CXPButtonScreenshot, WritesEveryLook) {
    const QString dir = QString::fromStdString(test_support::ScreenshotDir());
    for (const auto& [look, name] : button_states::kLooks) {
        const QImage image = button_states::Render(look, QSize(76, 28), "Period");
        const QString path = dir + "/xp_button_" + name + ".png";
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        EXPECT_EQ(QImage(path).size(), QSize(76, 28));
    }
}
