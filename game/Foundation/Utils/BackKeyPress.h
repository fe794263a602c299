#pragma once
// The back key of a phone, on the desktop: Escape or a gamepad's back button. Pressed() is
// true once per press (the frame it goes down), for the one reader that owns this object.
namespace Quorvale::Utils {

class BackKeyPress {
public:
    bool Pressed();
    static bool IsDown();

private:
    bool wasDown = true;  // a key held when the reader starts is not a new press
};

}  // namespace Quorvale::Utils
