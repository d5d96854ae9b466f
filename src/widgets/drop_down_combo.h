#pragma once
// A combo box that runs a handler just before its list opens (the drop-down
// notification), so the handler can refill the list first.
#include <QComboBox>
#include <functional>

class DropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void SetDropDownHandler(std::function<void()> handler) { onDropDown_ = std::move(handler); }
    void showPopup() override;

private:
    std::function<void()> onDropDown_;
};
