#include "shell/slot_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <set>
#include <vector>

namespace {

std::uintptr_t SlotAddress(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

// Slots of 100 bytes become two cache lines; the block of 8 KB holds 64 of them.
TEST(SlotPool, HandsOutSlotsInAddressOrderGoingOnFromTheLast)
{
    cSlotPool pool(100, 64 * 128);
    EXPECT_EQ(pool.SlotSize(), 128u);
    std::vector<void*> first;
    for (int i = 0; i < 32; ++i) first.push_back(pool.Take());
    for (std::size_t i = 1; i < first.size(); ++i) {
        EXPECT_EQ(SlotAddress(first[i]), SlotAddress(first[i - 1]) + 128) << i;
        EXPECT_EQ(SlotAddress(first[i]) % 64, 0u);
    }
    // Slots given back behind the last one handed out wait: the next objects go after the
    // last, as a list appends them, up to the end of the blocks.
    pool.Give(first[3]);
    pool.Give(first[10]);
    std::vector<void*> second;
    for (int i = 0; i < 32; ++i) second.push_back(pool.Take());
    EXPECT_EQ(SlotAddress(second.front()), SlotAddress(first.back()) + 128);
    EXPECT_EQ(SlotAddress(second.back()), SlotAddress(first.back()) + 32 * 128);
    EXPECT_EQ(pool.SlotCount(), 64u);
    // Then round to the free slots left behind, in address order.
    EXPECT_EQ(pool.Take(), first[3]);
    EXPECT_EQ(pool.Take(), first[10]);
    EXPECT_EQ(pool.SlotsInUse(), 64u);
    EXPECT_EQ(pool.SlotCount(), 64u);
    // Every slot taken: another block.
    void* more = pool.Take();
    EXPECT_EQ(pool.SlotCount(), 128u);
    std::set<void*> distinct(first.begin(), first.end());
    distinct.insert(second.begin(), second.end());
    distinct.insert(more);
    EXPECT_EQ(distinct.size(), 65u) << "no slot handed out twice";
    EXPECT_EQ(pool.SlotsInUse(), 65u);
}

// The lists that use the pool behave as lists: their nodes move between lists by splicing (the
// stage's spawns build a chara in a list of its own, then splice it in), and every node goes
// back to the pool, whether it joined the stage, was erased from it or was dropped before.
TEST(SlotPool, ListsSpliceAndGiveTheirNodesBack)
{
    struct OBJECT {
        int serial;
        char payload[600];
    };
    using cObjectList = std::list<OBJECT, cPoolAllocator<OBJECT>>;
    // The slots the nodes of each round lay in.
    std::vector<std::set<std::uintptr_t>> rounds;
    for (int round = 0; round < 10; ++round) {
        std::set<std::uintptr_t>& slots = rounds.emplace_back();
        cObjectList stage;
        for (int serial = 0; serial < 300; ++serial) {
            cObjectList node;
            node.push_back(OBJECT{serial, {}});
            slots.insert(SlotAddress(&node.front()));
            if (serial % 7 == 3) continue;   // dropped before it joins, as a chara outside the stage
            stage.splice(stage.end(), node);
        }
        for (auto it = stage.begin(); it != stage.end();) it = (it->serial % 5 == 0) ? stage.erase(it) : std::next(it);
        int previous = -1;
        std::uintptr_t address = 0;
        int forwards = 0;
        for (const OBJECT& object : stage) {
            EXPECT_GT(object.serial, previous);
            if (SlotAddress(&object) > address) ++forwards;
            previous = object.serial;
            address = SlotAddress(&object);
        }
        // Under the address sanitizer the nodes come from its heap, which checks their use. The
        // later rounds go round to the slots given back, so only the first is laid in one run.
        if (!kSanitized && round == 0) {
            EXPECT_EQ(forwards, static_cast<int>(stage.size())) << "made one after the other, laid one after the other";
        }
    }
    // Every node of a round is back once the round is over, so no more than 300 are ever held:
    // once the first rounds have gone round the pool's slots, the later ones find room among
    // them. A node kept from the pool would take a slot never used before in every round.
    // (Under the address sanitizer its leak check finds a node never given back.)
    if (!kSanitized) {
        std::set<std::uintptr_t> early, all;
        for (std::size_t round = 0; round < rounds.size(); ++round) {
            all.insert(rounds[round].begin(), rounds[round].end());
            if (round < rounds.size() / 2) early = all;
        }
        EXPECT_EQ(all.size(), early.size()) << "the later rounds took slots that the earlier ones never gave back";
    }
    cObjectList empty;
    empty.emplace_back();
    const OBJECT* first = &empty.front();
    empty.clear();
    empty.emplace_back();
    if (!kSanitized) {
        EXPECT_NE(&empty.front(), first) << "the slot after the last is taken, not the one just given back";
    }
}

}  // namespace
