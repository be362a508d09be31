// user_values.h: a test's state behind the 32-bit user value of an enumeration or writer
// callback, which is too narrow for an address in 64-bit code: the value is the state's index
// in a table that lives as long as the test program.
#ifndef KOVEC_TESTS_SUPPORT_USER_VALUES_H
#define KOVEC_TESTS_SUPPORT_USER_VALUES_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vectest {

inline std::vector<void*>& userStates() {
    static std::vector<void*> states;
    return states;
}

// The same value for the same address every time.
inline int32_t userValueOf(void* state) {
    std::vector<void*>& states = userStates();
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i] == state) return static_cast<int32_t>(i);
    }
    states.push_back(state);
    return static_cast<int32_t>(states.size() - 1);
}

template <class State>
State* userState(int32_t value) {
    std::vector<void*>& states = userStates();
    if (value < 0 || static_cast<size_t>(value) >= states.size()) return nullptr;
    return static_cast<State*>(states[static_cast<size_t>(value)]);
}

}  // namespace vectest

#endif
