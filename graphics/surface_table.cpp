// Tables of surfaces: the standard surfaces loaded by index, and the vectors and lists of
// surfaces that scenes add and remove.
#include <algorithm>
#include <cstring>
#include <optional>
#include "graphics/device.h"
#include "graphics/surface.h"
#include "graphics/surface_lock.h"
#include "platform/os/file_errors.h"
#include "shell/error_box.h"

namespace {

// Moving the records of a vector to new storage would leave the Direct3D surface list
// pointing at the old places: point it at the new ones.
void FollowMovedRecords(const DDSURFACEDATA* oldBase, std::size_t count, DDSURFACEDATA* newBase)
{
    // Nothing moves when push_back kept the same storage or the vector was empty before. A listed
    // pointer inside the old block keeps its offset: one at oldBase + 2 becomes newBase + 2.
    if (oldBase == newBase || !oldBase) return;
    for (DDSURFACEDATA*& listed : g_SurfaceList)
        if (listed >= oldBase && listed < oldBase + count) listed = newBase + (listed - oldBase);
}

SURFACEINFO MakeInfo(BOOL bTransmit, int nMemType, int nDTMemType, DDSURFACEDATA* lpMirrorSD)
{
    SURFACEINFO info;
    // Zeroed first, so the size, file name and every other field not set below read as zero; the
    // mirror record is kept only as a flag.
    std::memset(&info, 0, sizeof info);
    info.bTransmit = bTransmit;
    info.nMemType = nMemType;
    info.nDTMemType = nDTMemType;
    info.bMirror = lpMirrorSD != nullptr;
    return info;
}

DDSURFACEDATA ClearedRecord()
{
    DDSURFACEDATA record;
    ClearSurfaceData(&record);
    return record;
}

}  // namespace

bool DDLoadSurfaces(DDSURFACEDATA* lpSurfaces, const int* lpIndices, int nCount)
{
    if (!lpSurfaces || !lpIndices || !g_lpSurfaceInfo) return false;
    for (int i = 0; i < nCount; ++i) {
        const int a = lpIndices[i];
        // Indices outside 0 to g_nSurfaces − 1 are skipped without error.
        if (a < 0 || a >= g_nSurfaces) continue;
        const SURFACEINFO& info = g_lpSurfaceInfo[a];
        DDSURFACEDATA* record = &lpSurfaces[a];
        // Whatever the record held is released first, so loading an index again replaces its
        // surface.
        DDReleaseSurface(record);
        // The mirror and palette-map flags are passed as non-null markers.
        DDSURFACEDATA* mirror = info.bMirror ? record : nullptr;
        // A table entry named "E" gets a blank surface of the table's size instead of a picture.
        if (std::strcmp(info.szFileName, "E") == 0) {
            if (!DDCreateSurface(record, info.nWidth, info.nHeight, info.bTransmit, info.nMemType, info.nDTMemType, mirror,
                                 FALSE) &&
                !info.bOptional) {
                OutOfMemoryBox();
                // Surfaces already loaded earlier in this call stay loaded.
                return false;
            }
            continue;
        }
        std::optional<cOptionalPictureLoad> optional;
        // The guard lives for this iteration only, so the optional-picture report covers just this
        // picture.
        if (info.bOptional) optional.emplace();
        const int code = DDCreateSurfaceFromFile(record, info.szFileName, info.bTransmit, g_nBpp, info.nMemType,
                                                 info.nDTMemType, mirror, info.bPalMap ? &info : nullptr, info.nMirrorW,
                                                 info.nMirrorH, FALSE);
        // A failure of an optional entry is passed over, and the loop goes on to the next index.
        if (!DDCheckSurfaceResult(code) && !info.bOptional) {
            ErrorBoxF("%s の読み込みに失敗！\n%s", info.szFileName, plat::LastFileProblemForBox().c_str());
            return false;
        }
    }
    return true;
}

void DDTakeSurfacePixels(DDSURFACEDATA* lpSurfaces, const int* lpIndices, int nCount)
{
    if (!lpSurfaces || !lpIndices) return;
    for (int i = 0; i < nCount; ++i) {
        // Negative indices are skipped. The lock's result is not checked, and each lock is
        // released at the end of its iteration.
        if (lpIndices[i] < 0) continue;
        // Reading leaves what the device knows of the pixels as it was.
        cSurfaceLock lock;
        lock.LockToRead(&lpSurfaces[lpIndices[i]]);
    }
}

bool DDAddSurface(std::vector<DDSURFACEDATA>* lpSurfaces, std::vector<SURFACEINFO>* lpInfo, int nWidth, int nHeight,
                  BOOL bTransmit, int nMemType, int nDTMemType, DDSURFACEDATA* lpMirrorSD)
{
    if (!lpSurfaces || !lpInfo) return false;
    // The old base and size are taken before push_back, which may move every record.
    const DDSURFACEDATA* oldBase = lpSurfaces->data();
    const std::size_t oldCount = lpSurfaces->size();
    lpSurfaces->push_back(ClearedRecord());
    FollowMovedRecords(oldBase, oldCount, lpSurfaces->data());
    // The info entry is pushed in step with the record, so both vectors keep matching positions
    // even when creation then fails.
    lpInfo->push_back(MakeInfo(bTransmit, nMemType, nDTMemType, lpMirrorSD));
    return DDCreateSurface(&lpSurfaces->back(), nWidth, nHeight, bTransmit, nMemType, nDTMemType, lpMirrorSD, FALSE);
}

bool DDAddSurfaceList(cSafeList<DDSURFACEDATA>* lpSurfaces, cSafeList<SURFACEINFO>* lpInfo, int nWidth, int nHeight,
                      BOOL bTransmit, int nMemType, int nDTMemType, DDSURFACEDATA* lpMirrorSD)
{
    if (!lpSurfaces || !lpInfo) return false;
    // The record and its info are appended together, keeping their positions paired; the result is
    // that of DDCreateSurface.
    lpSurfaces->push_back(ClearedRecord());
    lpInfo->push_back(MakeInfo(bTransmit, nMemType, nDTMemType, lpMirrorSD));
    return DDCreateSurface(&lpSurfaces->back(), nWidth, nHeight, bTransmit, nMemType, nDTMemType, lpMirrorSD, FALSE);
}

int DDRemoveSurface(cSafeList<DDSURFACEDATA>* lpSurfaces, cSafeList<SURFACEINFO>* lpInfo, DDSURFACEDATA* lpSD)
{
    if (!lpSurfaces || !lpInfo) return 1;
    // A record that is not in the list removes nothing (not the list's first surface).
    auto record = std::find_if(lpSurfaces->begin(), lpSurfaces->end(), [lpSD](DDSURFACEDATA& r) { return &r == lpSD; });
    if (record == lpSurfaces->end()) return 1;
    // The position is taken before erasing, so the info entry at the same place can be removed
    // after.
    const auto position = std::distance(lpSurfaces->begin(), record);
    DDReleaseSurface(&*record);
    lpSurfaces->erase(record);
    if (position < static_cast<std::ptrdiff_t>(lpInfo->size())) lpInfo->erase(std::next(lpInfo->begin(), position));
    return 1;
}

void DDReleaseSurfaceVector(std::vector<DDSURFACEDATA>* lpSurfaces)
{
    if (!lpSurfaces) return;
    // Records are released but stay in the container, whose size does not change.
    for (DDSURFACEDATA& record : *lpSurfaces) DDReleaseSurface(&record);
}

void DDReleaseSurfaceList(cSafeList<DDSURFACEDATA>* lpSurfaces)
{
    if (!lpSurfaces) return;
    for (int i = 0; i < static_cast<int>(lpSurfaces->size()); ++i) DDReleaseSurface(&lpSurfaces->At(i));
}
