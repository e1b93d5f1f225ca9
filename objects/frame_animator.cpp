/*
 * Builds, shares and steps frame patterns. Static int tables become vectors of ANIMEFRAME entries,
 * either owned by one animator or kept once for the whole process in a set that animators point
 * into. Tick counts ticks against each entry's duration and resolves the control code ending a
 * pattern by switching, restarting or holding.
 */
#include "objects/frame_animator.h"

#include <mutex>
#include <set>
#include <utility>

namespace {

// Example: {0,7,0, 1,7,0, kAnimeEnd,0,0} counts 2 frame triples and then adds the end triple,
// giving 3 entries.
void BuildPatterns(const int* const* table, cSafeVector<cSafeVector<ANIMEFRAME>>& patterns)
{
    patterns.clear();
    // The counting loops read until they reach the ending null pointer and each pattern's negative
    // frame, so both must be present.
    std::size_t count = 0;
    while (table[count]) ++count;
    patterns.resize(count);
    for (std::size_t p = 0; p < count; ++p) {
        const int* triples = table[p];
        std::size_t entries = 0;
        while (triples[entries * 3] >= 0) ++entries;
        ++entries;   // the control entry that ends it
        cSafeVector<ANIMEFRAME>& pattern = patterns[p];
        pattern.resize(entries);
        for (std::size_t e = 0; e < entries; ++e) {
            // Only the low byte of the lock field is kept.
            pattern[e] = ANIMEFRAME{triples[e * 3], triples[e * 3 + 1], triples[e * 3 + 2] & 0xFF};
        }
    }
}

}  // namespace

void cFrameAnimator::Build(const int* const* table)
{
    // A null table leaves the current patterns, position and any sharing untouched.
    if (!table) return;
    // Sharing must end here, or Playing would keep returning the shared patterns instead of the
    // ones built.
    m_lpShared = nullptr;
    m_nPattern = 0;
    m_nEntry = 0;
    m_nTick = 0;
    BuildPatterns(table, m_Patterns);
}

void cFrameAnimator::Share(const cSafeVector<cSafeVector<ANIMEFRAME>>& patterns)
{
    // Its own patterns are freed, so only the shared ones are read until Build or FreePatterns.
    FreePatterns();
    m_lpShared = &patterns;
    m_nPattern = 0;
    m_nEntry = 0;
    m_nTick = 0;
}

const ANIMEFRAME* cFrameAnimator::Current() const
{
    const cSafeVector<cSafeVector<ANIMEFRAME>>& patterns = Playing();
    if (patterns.empty()) return nullptr;
    const cSafeVector<ANIMEFRAME>& pattern = patterns.At(m_nPattern);
    if (pattern.empty()) return nullptr;
    return &pattern.At(m_nEntry);
}

int cFrameAnimator::SetPattern(int pattern, int force)
{
    if (!force) {
        const ANIMEFRAME* entry = Current();
        // Without patterns nothing counts as locked.
        if (entry && entry->bLock) return 0;
    }
    m_nPattern = pattern;
    m_nEntry = 0;
    m_nTick = 0;
    return 1;
}

int cFrameAnimator::ChangePattern(int pattern, int force)
{
    // An already current pattern is neither reset nor checked for a lock.
    if (pattern == m_nPattern) return 1;
    return SetPattern(pattern, force);
}

int cFrameAnimator::Tick()
{
    const cSafeVector<cSafeVector<ANIMEFRAME>>& patterns = Playing();
    if (patterns.empty()) return 0;
    // The pattern and the entry are looked up once, so that a bad index is reported once a tick.
    const cSafeVector<ANIMEFRAME>* pattern = &patterns.At(m_nPattern);
    if (pattern->empty()) return 0;
    const ANIMEFRAME* entry = &pattern->At(m_nEntry);
    // The tick is counted before the compare, so durations 0 and 1 both last one tick and duration
    // 7 lasts 7 ticks.
    if (++m_nTick >= entry->duration) {
        m_nTick = 0;
        // The end entry of a pattern is never stepped past: a pattern that ends in a code
        // other than the three below keeps returning that code, which callers read as its end.
        if (static_cast<std::size_t>(m_nEntry) + 1 < pattern->size()) {
            // A control entry is resolved on the tick it is reached, so a switch, restart or hold
            // code is never returned as a frame.
            ++m_nEntry;
            entry = &(*pattern)[static_cast<std::size_t>(m_nEntry)];
            if (entry->frame == kAnimeSwitch) {
                // The target pattern comes from the duration field and plays its first entry on
                // this same tick.
                SetPattern(entry->duration, 1);
                pattern = &patterns.At(m_nPattern);
                if (pattern->empty()) return 0;
                entry = &pattern->front();
            } else if (entry->frame == kAnimeRestart) {
                m_nEntry = 0;
                entry = &pattern->front();
            } else if (entry->frame == kAnimeHold) {
                // Steps back to the last frame, which then repeats its own duration each time it
                // runs out.
                --m_nEntry;
                entry = &pattern->At(m_nEntry);
            }
        }
    }
    return entry->frame;
}

int cFrameAnimator::CurrentFrame()
{
    const ANIMEFRAME* entry = Current();
    return entry ? entry->frame : 0;
}

void cFrameAnimator::FreePatterns()
{
    m_lpShared = nullptr;
    m_Patterns.clear();
    // shrink_to_fit releases the storage, not only the elements.
    m_Patterns.shrink_to_fit();
}

namespace {

const int kShotPattern0[] = {0, 7, 0, 1, 7, 0, 2, 7, 0, kAnimeEnd, 0, 0};
const int kShotPattern1[] = {0, 8, 0, 1, 8, 0, kAnimeRestart, 0, 0};
// A third field of 1 locks both item frames against unforced pattern changes.
const int kItemPattern0[] = {0, 15, 1, 1, 15, 1, kAnimeRestart, 0, 1};

}  // namespace

// The null pointer ends the table, as BuildPatterns requires.
const int* const g_ShotAnimePatterns[3] = {kShotPattern0, kShotPattern1, nullptr};
const int* const g_ItemAnimePatterns[2] = {kItemPattern0, nullptr};

const cSafeVector<cSafeVector<ANIMEFRAME>>& SharedShotAnimePatterns()
{
    // The static local builds the shots' table once, on the first call; the reference points into
    // the kept set.
    static const cSafeVector<cSafeVector<ANIMEFRAME>>& patterns = SharedAnimePatterns([] {
        cSafeVector<cSafeVector<ANIMEFRAME>> built;
        BuildPatterns(g_ShotAnimePatterns, built);
        return built;
    }());
    return patterns;
}

const cSafeVector<cSafeVector<ANIMEFRAME>>& SharedAnimePatterns(cSafeVector<cSafeVector<ANIMEFRAME>> patterns)
{
    // A set's elements never move, and none is ever taken out: what an animator shares stays.
    static std::mutex s_Mutex;
    // The set orders patterns by ANIMEFRAME's defaulted <=>, so inserting an equal pattern returns
    // the copy already kept.
    static std::set<cSafeVector<cSafeVector<ANIMEFRAME>>> s_Kept;
    // The lock serialises insertions into the shared set across threads.
    const std::lock_guard<std::mutex> lock(s_Mutex);
    return *s_Kept.insert(std::move(patterns)).first;
}
