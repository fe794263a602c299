/*
 * Guards calls to callbacks of zero, one or two arguments by testing the std::function first,
 * since calling an empty one throws std::bad_function_call.
 */
#pragma once
// Calls a callback only when it is set.
#include <functional>

class SafetyAction {
public:
    static void SafeInvoke(const std::function<void()>& action) {
        if (action)
            action();
    }
    template <class T>
    static void SafeInvoke(const std::function<void(T)>& action, T arg) {
        if (action)
            action(arg);
    }
    template <class T1, class T2>
    static void SafeInvoke(const std::function<void(T1, T2)>& action, T1 a, T2 b) {
        if (action)
            action(a, b);
    }
};
