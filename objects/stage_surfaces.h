#pragma once
// The surfaces a stage's objects draw from and into, handed down with the stage's world
// (cStageWorld::Surfaces): the standard surfaces by number (the sheets, the work surfaces of
// the effects, the sight mask), the database's chara, sword and effect pictures (with the
// chara pictures' descriptions, which say how their cells are laid out), and the
// message windows' text surfaces with the font their text is drawn in. The stage-play scene
// makes it over the surfaces it loads, so that no object names a program-wide surface.
#include <cstddef>

#include "graphics/surface_data.h"
#include "shell/safe_container.h"

class cBmpCharaExcData;
class cFont;

class cStageSurfaces {
public:
    // `standard` holds kStdSurfaceCount records. Every list outlives the stage.
    cStageSurfaces(DDSURFACEDATA* standard, cSafeVector<DDSURFACEDATA>& charaPictures,
                   const cSafeVector<cBmpCharaExcData>& charaPictureData, cSafeVector<DDSURFACEDATA>& swordPictures,
                   cSafeVector<DDSURFACEDATA>& effectPictures, cSafeList<DDSURFACEDATA>& messageTexts,
                   cSafeList<SURFACEINFO>& messageTextInfo, cFont& messageFont)
        : m_lpStandard(standard),
          m_CharaPictures(charaPictures),
          m_CharaPictureData(charaPictureData),
          m_SwordPictures(swordPictures),
          m_EffectPictures(effectPictures),
          m_MessageTexts(messageTexts),
          m_MessageTextInfo(messageTextInfo),
          m_MessageFont(messageFont)
    {
    }

    // Standard surface `index`, 0 to kStdSurfaceCount - 1.
    DDSURFACEDATA* Standard(int index) const { return &m_lpStandard[index]; }
    // The standard surfaces as one array (the sheet sizes that image selection reads).
    const DDSURFACEDATA* StandardSurfaces() const { return m_lpStandard; }
    // Surface `index` of the database's chara, sword or effect pictures; null past the list
    // (a damaged id keeps its own number after its entry fell back to entry 0).
    DDSURFACEDATA* CharaPicture(int index) const { return Item(m_CharaPictures, index); }
    DDSURFACEDATA* SwordPicture(int index) const { return Item(m_SwordPictures, index); }
    DDSURFACEDATA* EffectPicture(int index) const { return Item(m_EffectPictures, index); }
    // The descriptions of the chara pictures, by the same numbers.
    const cSafeVector<cBmpCharaExcData>& CharaPictureData() const { return m_CharaPictureData; }

    // The message windows' text surfaces and their descriptions, index for index.
    cSafeList<DDSURFACEDATA>& MessageTexts() const { return m_MessageTexts; }
    cSafeList<SURFACEINFO>& MessageTextInfo() const { return m_MessageTextInfo; }
    cFont& MessageFont() const { return m_MessageFont; }

private:
    static DDSURFACEDATA* Item(cSafeVector<DDSURFACEDATA>& list, int index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
        return &list[static_cast<std::size_t>(index)];
    }

    DDSURFACEDATA* m_lpStandard;
    cSafeVector<DDSURFACEDATA>& m_CharaPictures;
    const cSafeVector<cBmpCharaExcData>& m_CharaPictureData;
    cSafeVector<DDSURFACEDATA>& m_SwordPictures;
    cSafeVector<DDSURFACEDATA>& m_EffectPictures;
    cSafeList<DDSURFACEDATA>& m_MessageTexts;
    cSafeList<SURFACEINFO>& m_MessageTextInfo;
    cFont& m_MessageFont;
};
