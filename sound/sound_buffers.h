#pragma once
// The buffers of one sound-table entry: element 0 holds the samples, elements 1 on are
// duplicates sharing them. The first is held in place, so that an entry of one copy (every
// entry the start-up table asks for, one whose file is missing included) takes no allocation:
// a database may name thousands of sounds.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "platform/audio/dsound.h"

class cSoundBuffers {
public:
    using BUFFER = std::unique_ptr<IDirectSoundBuffer>;

    cSoundBuffers() = default;
    cSoundBuffers(cSoundBuffers&& other) noexcept { *this = std::move(other); }
    cSoundBuffers& operator=(cSoundBuffers&& other) noexcept
    {
        if (this == &other) return *this;
        clear();
        m_First = std::move(other.m_First);
        m_Rest = std::move(other.m_Rest);
        m_nSize = std::exchange(other.m_nSize, 0);
        return *this;
    }
    cSoundBuffers(const cSoundBuffers&) = delete;
    cSoundBuffers& operator=(const cSoundBuffers&) = delete;
    ~cSoundBuffers() { clear(); }

    bool empty() const { return m_nSize == 0; }
    std::size_t size() const { return m_nSize; }
    BUFFER& operator[](std::size_t i) { return i == 0 ? m_First : m_Rest[i - 1]; }
    const BUFFER& operator[](std::size_t i) const { return i == 0 ? m_First : m_Rest[i - 1]; }

    // n elements: those kept keep their buffers, new ones are null.
    void resize(std::size_t n)
    {
        if (n == 0) {
            clear();
            return;
        }
        std::unique_ptr<BUFFER[]> rest = n > 1 ? std::make_unique<BUFFER[]>(n - 1) : nullptr;
        const std::size_t kept = std::min(n, m_nSize);
        for (std::size_t i = 1; i < kept; ++i) rest[i - 1] = std::move(m_Rest[i - 1]);
        ReleaseRest();
        m_Rest = std::move(rest);
        m_nSize = n;
    }

    // Duplicates go first, then the buffer that made the samples.
    void clear()
    {
        ReleaseRest();
        m_Rest.reset();
        m_First.reset();
        m_nSize = 0;
    }

private:
    void ReleaseRest()
    {
        for (std::size_t i = m_nSize; i-- > 1;) m_Rest[i - 1].reset();
    }

    BUFFER m_First;
    std::unique_ptr<BUFFER[]> m_Rest;   // elements 1 on
    std::size_t m_nSize = 0;
};
