#include "play/shot_lists.h"

#include <iterator>

void cShotLists::Reset(int layers)
{
    m_ShotLayers.assign(layers, {});
    m_Shots.clear();
}

cShot& cShotLists::Append(const cShot& shot)
{
    cShot& copy = m_Shots.emplace_back(shot);
    copy.m_ShotPosition = std::prev(m_Shots.end());
    std::list<cShot*>& layer = m_ShotLayers.At(copy.m_nPassLayer);
    // Before the set-up there is no layer list to keep it in, only the check's stand-in.
    copy.m_lpLayerList = m_ShotLayers.empty() ? nullptr : &layer;
    if (copy.m_lpLayerList) copy.m_LayerPosition = layer.insert(layer.end(), &copy);
    return copy;
}

void cShotLists::Remove(cShot& shot)
{
    if (shot.m_lpLayerList) shot.m_lpLayerList->erase(shot.m_LayerPosition);
    m_Shots.erase(shot.m_ShotPosition);
}
