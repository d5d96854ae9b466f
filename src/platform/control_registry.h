#pragma once
// Controls addressed by their numeric IDs, as handlers and tests know them.
// Texts go in and out as code page 936 bytes.
#include <map>
#include <string>

class QWidget;

namespace platform {

class ControlRegistry {
public:
    void Add(int id, QWidget* control);
    QWidget* Find(int id) const;  // nullptr for an unknown id
    template <typename T>
    T* FindAs(int id) const {
        return dynamic_cast<T*>(Find(id));
    }

    void Enable(int id, bool enabled);
    bool IsEnabled(int id) const;
    void Show(int id, bool visible);
    bool IsVisible(int id) const;  // the control's own visibility flag

    // Static, edit, button and combo-box (edit part / current entry) texts.
    void SetText(int id, const std::string& text);
    std::string GetText(int id) const;

    // Check box and radio button state: 1 checked, 0 not.
    void SetCheck(int id, int checked);
    int GetCheck(int id) const;

    // Combo boxes: entries stay in insertion order.
    void ResetContent(int id);
    void InsertString(int id, int position, const std::string& text);  // -1 appends
    void AddString(int id, const std::string& text) { InsertString(id, -1, text); }
    int GetCount(int id) const;
    void SetCurSel(int id, int index);  // does not fire the user-selection signal
    int GetCurSel(int id) const;        // -1 when none
    std::string GetItemText(int id, int index) const;

private:
    std::map<int, QWidget*> controls_;
};

}  // namespace platform
