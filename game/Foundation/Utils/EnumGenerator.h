#pragma once
// Endless cycle over the values of an enumeration in ascending numeric order. The enum
// lists its values through a free function `AllValues(T)` found by lookup, returning them
// in any order.
#include <algorithm>
#include <type_traits>
#include <vector>

namespace Quorvale::Utils {

template <class T>
class EnumGenerator {
    static_assert(std::is_enum_v<T>);

public:
    EnumGenerator() : enumValues(GetEnumValues()), cursor_(-1) {}

    T GetNext() {
        ++cursor_;
        if (cursor_ >= static_cast<long>(enumValues.size()))
            cursor_ = 0;
        return enumValues[static_cast<std::size_t>(cursor_)];
    }

    // A fresh, independent walk over all values; GetNext is not disturbed.
    std::vector<T> GetEnumerator() const { return enumValues; }

    static std::vector<T> GetEnumValues() {
        std::vector<T> v = AllValues(T{});
        std::sort(v.begin(), v.end(), [](T a, T b) {
            using U = std::underlying_type_t<T>;
            return static_cast<U>(a) < static_cast<U>(b);
        });
        return v;
    }

    std::vector<T> enumValues;

private:
    long cursor_;  // before the first value when created
};

}  // namespace Quorvale::Utils
