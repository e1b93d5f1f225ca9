#include "objects/shot_lists.h"

#include <iterator>

void cShotLists::Reset(int layers)
{
    m_ShotLayers.assign(layers, {});
    m_Shots.clear();
    m_Counts.assign(m_ShotLayers.size(), COUNTS{});
    m_nToActivate = 0;
}

void cShotLists::FinishActivation()
{
    for (auto it = m_Shots.begin(); m_nToActivate != 0 && it != m_Shots.end(); ++it) Activate(*it);
    m_nToActivate = 0;
}

cShotLists::COUNTS& cShotLists::CountsOf(const cShot& shot)
{
    // A shot's layer list is one of m_ShotLayers, or the checked access's stand-in for a layer
    // out of range, which no pass walks.
    static COUNTS outside;
    if (m_Counts.size() < m_ShotLayers.size()) m_Counts.resize(m_ShotLayers.size());
    for (std::size_t layer = 0; layer < m_ShotLayers.size(); ++layer)
        if (shot.m_lpLayerList == &m_ShotLayers[layer]) return m_Counts[layer];
    return outside;
}

void cShotLists::Count(const cShot& shot, int step)
{
    const bool breakable = shot.Breakable() != 0;
    const bool harmful = !IsHarmless(shot);
    if (!breakable && !harmful) return;
    COUNTS& counts = CountsOf(shot);
    if (breakable) counts.nBreakable += step;
    if (harmful) counts.nHarmful += step;
}

int cShotLists::BreakableIn(int layer) const
{
    // A layer list filled without Append (only tests do) counts as holding one.
    if (layer < 0 || static_cast<std::size_t>(layer) >= m_Counts.size()) return 1;
    return m_Counts[static_cast<std::size_t>(layer)].nBreakable;
}

int cShotLists::HarmfulIn(int layer) const
{
    if (layer < 0 || static_cast<std::size_t>(layer) >= m_Counts.size()) return 1;
    return m_Counts[static_cast<std::size_t>(layer)].nHarmful;
}

cShot& cShotLists::Append(const cShot& shot)
{
    cShot& copy = m_Shots.emplace_back(shot);
    copy.m_ShotPosition = std::prev(m_Shots.end());
    std::list<cShot*>& layer = m_ShotLayers.At(copy.m_nPassLayer);
    // Before the set-up there is no layer list to keep it in, only the check's stand-in.
    copy.m_lpLayerList = m_ShotLayers.empty() ? nullptr : &layer;
    if (copy.m_lpLayerList) {
        copy.m_LayerPosition = layer.insert(layer.end(), &copy);
        Count(copy, 1);
    }
    return copy;
}

void cShotLists::Remove(cShot& shot)
{
    if (shot.m_lpLayerList) {
        shot.m_lpLayerList->erase(shot.m_LayerPosition);
        Count(shot, -1);
    }
    m_Shots.erase(shot.m_ShotPosition);
}
