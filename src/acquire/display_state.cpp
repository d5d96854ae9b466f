#include "display_state.h"

std::string DualText;
int BlinkCount = 0;
std::atomic<int> SecondaryIndex{0};
std::string DualFunctionName;

void ResetDisplayState() {
    DualText.clear();
    BlinkCount = 0;
    SecondaryIndex = 0;
    DualFunctionName.clear();
}
