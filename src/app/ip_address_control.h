#pragma once
// An IPv4 address entry of four fields, each 0 to 255; only digits can be typed. "." or a
// third digit moves on to the next field. Field edits by the user are reported; setting
// the address from the program is not. The control's window text is the dotted address,
// both ways, so it reads and writes like any other control by its ID.
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

class IpAddressControl : public QWidget {
    Q_OBJECT
public:
    explicit IpAddressControl(QWidget* parent = nullptr);

    // Dotted form; a blank field reads as 0.
    std::string Address() const;
    // Sets the fields from a dotted address (missing or invalid parts become blank).
    void SetAddress(const std::string& dotted);
    // Called after each edit of a field by the user.
    void SetFieldChangedHandler(std::function<void()> handler) { onFieldChanged_ = std::move(handler); }

    QLineEdit* Field(int index) const { return fields_[static_cast<std::size_t>(index)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FocusField(int index);

    std::array<QLineEdit*, 4> fields_{};
    // The field a third digit moved on to, until a key is typed in it: a "." typed there
    // belongs to the field just completed, so "127.0.0.1" types as it reads.
    int advancedTo_ = -1;
    std::function<void()> onFieldChanged_;
};
