/*
 * Calls the handler, if set, before Qt reads the items to show.
 */
#include "drop_down_combo.h"

void DropDownComboBox::showPopup() {
    if (onDropDown_) onDropDown_();
    QComboBox::showPopup();
}
