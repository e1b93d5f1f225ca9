#include "play/shot_lists.h"

#include <iterator>

void cShotLists::Reset(int layers)
{
    m_ShotLayers.assign(layers, {});
    m_Shots.clear();
    m_BreakableCounts.assign(m_ShotLayers.size(), 0);
}

int& cShotLists::BreakableCount(const cShot& shot)
{
    // A shot's layer list is one of m_ShotLayers, or the checked access's stand-in for a layer
    // out of range, which no pass walks.
    static int outside = 0;
    if (m_BreakableCounts.size() < m_ShotLayers.size()) m_BreakableCounts.resize(m_ShotLayers.size(), 0);
    for (std::size_t layer = 0; layer < m_ShotLayers.size(); ++layer)
        if (shot.m_lpLayerList == &m_ShotLayers[layer]) return m_BreakableCounts[layer];
    return outside;
}

int cShotLists::BreakableIn(int layer) const
{
    // A layer list filled without Append (only tests do) counts as holding one.
    if (layer < 0 || static_cast<std::size_t>(layer) >= m_BreakableCounts.size()) return 1;
    return m_BreakableCounts[static_cast<std::size_t>(layer)];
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
        if (copy.Breakable() != 0) ++BreakableCount(copy);
    }
    return copy;
}

void cShotLists::Remove(cShot& shot)
{
    if (shot.m_lpLayerList) {
        shot.m_lpLayerList->erase(shot.m_LayerPosition);
        if (shot.Breakable() != 0) --BreakableCount(shot);
    }
    m_Shots.erase(shot.m_ShotPosition);
}
