/*
 * Creates textures on a device: one call forwards to CreateTexture, the other opens a BMP file and
 * ties its picture to a new texture. Both clear the out pointer before anything else, so every
 * failure leaves *texture null. DeviceCallFails is asked only after the arguments pass their
 * checks. The file's picture is not decoded here: decoding waits until the texture's level-0 bytes
 * are first taken.
 */
#include "platform/video/d3dx9.h"

#include <algorithm>
#include "platform/video/bmp_reader.h"
#include "platform/video/d3d9_faults.h"

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture)
{
    if (!device || !texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (plat::DeviceCallFails("D3DXCreateTexture")) return D3DERR_INVALIDCALL;
    // A mip count of 0 is taken as one level.
    return device->CreateTexture(width, height, mipLevels == 0 ? 1 : mipLevels, usage, format, pool, texture, nullptr);
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* file, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                     DWORD, D3DCOLOR colorKey, D3DXIMAGE_INFO* sourceInfo, PALETTEENTRY*,
                                     IDirect3DTexture9** texture)
{
    if (!device || !file || !texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // Only unfiltered loads are accepted. No resampling is done: the texture takes the top-left
    // overlap of picture and texture (see w and h below).
    if (filter != D3DX_FILTER_NONE) return D3DERR_INVALIDCALL;
    if (plat::DeviceCallFails("D3DXCreateTextureFromFileExA")) return D3DERR_INVALIDCALL;
    const std::shared_ptr<const plat::cBmpFile> picture = plat::OpenBmpFile(file);
    if (!picture) return D3DXERR_INVALIDDATA;
    const plat::cBmpHeader& image = picture->Header();
    if (width == D3DX_DEFAULT) width = static_cast<UINT>(image.nWidth);
    if (height == D3DX_DEFAULT) height = static_cast<UINT>(image.nHeight);
    IDirect3DTexture9* created = nullptr;
    // Either 0 or D3DX_DEFAULT mip levels give one level.
    HRESULT hr = device->CreateTexture(width, height, mipLevels == 0 || mipLevels == D3DX_DEFAULT ? 1 : mipLevels, usage,
                                       format, pool, &created, nullptr);
    if (FAILED(hr)) return hr;
    // Decoded from the file's bytes straight into the texture's rows when they are first
    // reached: a picture loaded and not drawn yet costs no memory. The file was checked whole,
    // so decoding it cannot fail.
    plat::cPixelStore& store = *created->m_lpLevel0->m_Store;
    ++store.nGeneration;
    // The overlap of picture and texture. For example, a 300×200 picture in a 256×256 texture
    // decodes 256×200 texels.
    const int w = std::min<int>(image.nWidth, static_cast<int>(width));
    const int h = std::min<int>(image.nHeight, static_cast<int>(height));
    // The lambda holds the shared picture, so the file stays alive until the rows are decoded.
    store.bytes.FillWhenTaken([picture, w, h, format, colorKey](BYTE* bytes, int pitch) {
        picture->DecodeTexels(plat::cTexelRows{bytes, pitch, w, h}, format, colorKey);
    });
    // The reported source format is X1R5G5B5 for 16-bit pictures and X8R8G8B8 for any other bit
    // count.
    if (sourceInfo) {
        *sourceInfo = D3DXIMAGE_INFO{static_cast<UINT>(image.nWidth), static_cast<UINT>(image.nHeight), 1, 1,
                                     image.nBitCount == 32 ? D3DFMT_X8R8G8B8 : image.nBitCount == 16 ? D3DFMT_X1R5G5B5
                                                                                                  : D3DFMT_X8R8G8B8,
                                     D3DRTYPE_TEXTURE, D3DXIFF_BMP};
    }
    *texture = created;
    return D3D_OK;
}
