#include "objects/hit_immunity.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The list as a plain vector: what cHitImmunityList must hold wherever it keeps its entries.
struct ModelList {
    std::vector<HITIMMUNITY> entries;

    void Add(int serial, int steps) { entries.push_back({serial, steps}); }
    void Tick()
    {
        for (HITIMMUNITY& entry : entries) --entry.nSteps;
        std::erase_if(entries, [](const HITIMMUNITY& entry) { return entry.nSteps <= 0; });
    }
};

void ExpectSame(const cHitImmunityList& list, const ModelList& model, int round)
{
    const auto entries = list.Entries();
    ASSERT_EQ(entries.size(), model.entries.size()) << "round " << round;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].nSerial, model.entries[i].nSerial) << "round " << round << ", entry " << i;
        EXPECT_EQ(entries[i].nSteps, model.entries[i].nSteps) << "round " << round << ", entry " << i;
    }
    for (int serial = 0; serial < 80; ++serial) {
        const bool held = std::any_of(model.entries.begin(), model.entries.end(),
                                      [serial](const HITIMMUNITY& entry) { return entry.nSerial == serial; });
        EXPECT_EQ(list.Contains(serial), held) << "round " << round << ", serial " << serial;
    }
}

}  // namespace

// A crowded chara's list grows past what the chara holds, moves to the heap, shrinks back and
// grows again: in every round the entries, their order and their steps are those of a plain list.
TEST(HitImmunityList, EntriesStayThoseOfAPlainListAsTheyMoveToTheHeapAndBack)
{
    // Each round adds `added` entries, the first with serial `serial`, lasting `steps` plus
    // their place in the round, then ticks once.
    struct ROUND {
        int added;
        int steps;
    };
    const ROUND rounds[] = {
        {3, 40},  {3, 40},  {4, 2},              // a few, two of them gone soon
        {cHitImmunityList::kInline, 30},         // over the chara's room at once
        {2, 1},   {0, 0},   {6, 50},             // on the heap: more, some gone at the tick
        {0, 0},   {0, 0},                        // waiting for the earlier ones to run out
    };
    cHitImmunityList list;
    ModelList model;
    int serial = 0;
    int round = 0;
    auto play = [&](const ROUND& r) {
        for (int i = 0; i < r.added; ++i, ++serial) {
            // Serials repeat now and then: an attacker may stand twice.
            const int attacker = (serial % 7 == 6) ? serial - 3 : serial % 80;
            list.Add(attacker, r.steps + i);
            model.Add(attacker, r.steps + i);
        }
        list.Tick();
        model.Tick();
        ExpectSame(list, model, round++);
    };
    for (const ROUND& r : rounds) play(r);
    // Down to none, then twice up past the room and down again, one short entry a round.
    while (!model.entries.empty()) play({0, 0});
    for (int pass = 0; pass < 2; ++pass) {
        play({static_cast<int>(cHitImmunityList::kInline) + 5, 20});
        for (int i = 0; i < 60; ++i) play({1, 3});
        while (!model.entries.empty()) play({0, 0});
    }
}
