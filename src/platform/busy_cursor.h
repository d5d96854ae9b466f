#pragma once
// The busy cursor while the window's thread works on something slow (the connect
// sequence, the long export), as Qt programs show it. Scoped: every way out of the scope,
// an exception included, restores the cursor. Window thread only.
//
//     {
//         platform::BusyCursor busy;
//         ... talk to the meter ...
//     }

namespace platform {

class BusyCursor {
public:
    BusyCursor();   // QApplication::setOverrideCursor(Qt::WaitCursor)
    ~BusyCursor();  // QApplication::restoreOverrideCursor()
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The ordinary arrow while a modal box or dialog waits for the user inside a busy scope;
// does nothing when no override cursor is in force.
class NormalCursor {
public:
    NormalCursor();
    ~NormalCursor();
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool pushed_ = false;
};

}  // namespace platform
