// Tests of the state stack that SAVEDC and RESTOREDC keep: on random runs of saves, changes and
// restores (relative, absolute, refused) it gives the states a plain stack of copies gives;
// saves of one state in a row cost one copy; past the import's budget a save is passed over
// but keeps its level, so that the restores around it still find their saves.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "metafile/playback/playback_state.h"

namespace {

using vec::playback::ReaderBudget;
using vec::playback::StateStack;

// The plain stack the runs stand in for: a copy per save. A copy is its text colour here, which
// each change sets to a new value.
struct PlainStack {
    std::vector<uint32_t> saved;
    uint32_t current = 0;
    bool restore(int32_t level) {
        const int64_t depth = static_cast<int64_t>(saved.size());
        if (level == 0 || (level > 0 ? level > depth : -int64_t{level} > depth)) return false;
        const int64_t target = level > 0 ? level - 1 : depth + level;
        current = saved[static_cast<size_t>(target)];
        saved.resize(static_cast<size_t>(target));
        return true;
    }
};

TEST(StateStack, GivesThePlainStacksStatesOnRandomRuns) {
    std::mt19937 random(9);
    StateStack stack;
    PlainStack plain;
    uint32_t next = 1;
    for (int step = 0; step < 40000; ++step) {
        const uint32_t op = random() % 10;
        if (op < 4) {
            ASSERT_EQ(stack.save(), StateStack::Saved::kept);
            plain.saved.push_back(plain.current);
        } else if (op < 6) {
            stack.current().textColor = plain.current = next++;
        } else {
            const int32_t depth = static_cast<int32_t>(plain.saved.size());
            int32_t level = static_cast<int32_t>(random() % (depth + 3)) - 1;  // may be refused
            if (random() % 3 != 0) level = -level;                             // relative, mostly
            const bool restored = plain.restore(level);
            ASSERT_EQ(stack.restore(level),
                      restored ? StateStack::Restored::done : StateStack::Restored::refused)
                << "step " << step << " level " << level;
        }
        ASSERT_EQ(stack.depth(), plain.saved.size()) << "step " << step;
        ASSERT_EQ(stack.current().textColor, plain.current) << "step " << step;
    }
}

TEST(StateStack, SavesOfOneStateInARowCostOneCopy) {
    ReaderBudget budget(0);
    StateStack stack;
    stack.useBudget(&budget);
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(stack.save(), StateStack::Saved::kept);
    EXPECT_EQ(budget.held(), StateStack::kStateCost);
    stack.current().textColor = 5;
    ASSERT_EQ(stack.save(), StateStack::Saved::kept);
    EXPECT_EQ(budget.held(), 2 * StateStack::kStateCost);
    EXPECT_EQ(stack.depth(), 100001u);
    ASSERT_EQ(stack.restore(-1), StateStack::Restored::done);
    EXPECT_EQ(stack.current().textColor, 5u);
    stack.current().textColor = 9;
    ASSERT_EQ(stack.restore(50000), StateStack::Restored::done) << "into the middle of the run";
    EXPECT_EQ(stack.current().textColor, 0u);
    EXPECT_EQ(stack.depth(), 49999u);
    ASSERT_EQ(stack.restore(-49999), StateStack::Restored::done);
    EXPECT_EQ(stack.depth(), 0u);
    EXPECT_EQ(budget.held(), 0u) << "every copy given back";
}

TEST(StateStack, PastTheBudgetSavesArePassedOverButKeepTheirLevels) {
    ReaderBudget budget(0);
    const uint32_t room = static_cast<uint32_t>(budget.limit() / StateStack::kStateCost);
    StateStack stack;
    stack.useBudget(&budget);
    const uint32_t saves = room + 1000;
    uint32_t passedOver = 0;
    for (uint32_t i = 0; i < saves; ++i) {
        stack.current().textColor = i + 1;  // each save a state of its own
        passedOver += stack.save() == StateStack::Saved::overBudget;
    }
    EXPECT_EQ(passedOver, 1000u);
    EXPECT_EQ(stack.depth(), saves);
    EXPECT_LE(budget.held(), budget.limit());
    // Restoring the saves passed over keeps the state; those below them come back exactly.
    for (uint32_t i = saves; i-- > 0;) {
        const StateStack::Restored r = stack.restore(-1);
        ASSERT_EQ(r, i >= room ? StateStack::Restored::overBudget : StateStack::Restored::done)
            << "save " << i;
        ASSERT_EQ(stack.current().textColor, i >= room ? saves : i + 1) << "save " << i;
    }
    EXPECT_EQ(budget.held(), 0u);
    // With the budget back, saves are kept again.
    EXPECT_EQ(stack.save(), StateStack::Saved::kept);
}

TEST(StateStack, AnAbsoluteRestoreFromPastTheBudgetReachesAKeptSave) {
    ReaderBudget budget(0);
    const uint32_t room = static_cast<uint32_t>(budget.limit() / StateStack::kStateCost);
    StateStack stack;
    stack.useBudget(&budget);
    for (uint32_t i = 0; i < room + 10; ++i) {
        stack.current().textColor = i + 1;
        stack.save();
    }
    ASSERT_EQ(stack.restore(3), StateStack::Restored::done);
    EXPECT_EQ(stack.current().textColor, 3u);
    EXPECT_EQ(stack.depth(), 2u);
    EXPECT_EQ(stack.restore(3), StateStack::Restored::refused);
}

}  // namespace
