// user_value.h: the caller's state behind the 32-bit user value of an enumeration callback or
// a writer's callback. The value is 32 bits on every architecture, too narrow for an address in
// 64-bit code, so it carries the index of the address in a table of this thread instead.
#ifndef KOVEC_TOOLS_USER_VALUE_H
#define KOVEC_TOOLS_USER_VALUE_H

#include <cstdint>
#include <vector>

// The user value of `state` while the object lives (scoped, so nested walks get their own).
class UserValue {
  public:
    explicit UserValue(void* state) : value_(static_cast<int32_t>(table().size())) {
        table().push_back(state);
    }
    ~UserValue() { table().resize(static_cast<size_t>(value_)); }
    UserValue(const UserValue&) = delete;
    UserValue& operator=(const UserValue&) = delete;

    int32_t value() const { return value_; }

    // The state a callback was given `value` for, or null for a value no live UserValue gave.
    template <class State>
    static State* state(int32_t value) {
        if (value < 0 || static_cast<size_t>(value) >= table().size()) return nullptr;
        return static_cast<State*>(table()[static_cast<size_t>(value)]);
    }

  private:
    static std::vector<void*>& table() {
        thread_local std::vector<void*> states;
        return states;
    }
    int32_t value_;
};

#endif
