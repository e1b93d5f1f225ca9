#include "platform/video/pixel_rows.h"

#include <cstring>

namespace plat {
namespace {

template <D3DFORMAT F>
[[gnu::noinline]] void UnpackRow(const BYTE* __restrict row, int n, std::uint32_t* __restrict out)
{
    for (int i = 0; i < n; ++i) {
        std::uint16_t p;
        std::memcpy(&p, row + 2 * i, 2);
        out[i] = Unpack16<F>(p);
    }
}

template <D3DFORMAT F>
[[gnu::noinline]] void GatherRow(const BYTE* __restrict row, const std::uint32_t* __restrict columns, int n,
                                 std::uint32_t* __restrict out)
{
    for (int i = 0; i < n; ++i) {
        std::uint16_t p;
        std::memcpy(&p, row + 2 * columns[i], 2);
        out[i] = Unpack16<F>(p);
    }
}

template <D3DFORMAT F>
[[gnu::noinline]] void PackRow(const std::uint32_t* __restrict argb, int n, BYTE* __restrict row)
{
    for (int i = 0; i < n; ++i) {
        const std::uint16_t p = Pack16<F>(argb[i]);
        std::memcpy(row + 2 * i, &p, 2);
    }
}

}  // namespace

void UnpackRow16(D3DFORMAT format, const BYTE* row, int n, std::uint32_t* out)
{
    switch (format) {
    case D3DFMT_R5G6B5: UnpackRow<D3DFMT_R5G6B5>(row, n, out); break;
    case D3DFMT_X1R5G5B5: UnpackRow<D3DFMT_X1R5G5B5>(row, n, out); break;
    case D3DFMT_A1R5G5B5: UnpackRow<D3DFMT_A1R5G5B5>(row, n, out); break;
    default: break;
    }
}

void GatherRow16(D3DFORMAT format, const BYTE* row, const std::uint32_t* columns, int n, std::uint32_t* out)
{
    switch (format) {
    case D3DFMT_R5G6B5: GatherRow<D3DFMT_R5G6B5>(row, columns, n, out); break;
    case D3DFMT_X1R5G5B5: GatherRow<D3DFMT_X1R5G5B5>(row, columns, n, out); break;
    case D3DFMT_A1R5G5B5: GatherRow<D3DFMT_A1R5G5B5>(row, columns, n, out); break;
    default: break;
    }
}

void PackRow16(D3DFORMAT format, const std::uint32_t* argb, int n, BYTE* row)
{
    switch (format) {
    case D3DFMT_R5G6B5: PackRow<D3DFMT_R5G6B5>(argb, n, row); break;
    case D3DFMT_X1R5G5B5: PackRow<D3DFMT_X1R5G5B5>(argb, n, row); break;
    case D3DFMT_A1R5G5B5: PackRow<D3DFMT_A1R5G5B5>(argb, n, row); break;
    default: break;
    }
}

}  // namespace plat
