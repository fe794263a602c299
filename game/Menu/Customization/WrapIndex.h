#pragma once
// Stepping through a category in a ring: past the last item comes the first, before the
// first the last.

namespace Quorvale::Menu::Customization {

inline int WrapIndex(int n, int length) {
    if (n > length - 1) {
        n = 0;
    }
    if (n < 0) {
        n = length - 1;
    }
    return n;
}

}  // namespace Quorvale::Menu::Customization
