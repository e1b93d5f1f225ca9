// Our software Direct3D device: textured quads on integer pixel centres, the stage
// operations, source-alpha blending, clears, render-target copies and device loss.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "platform/video/d3d9.h"
#include "platform/video/d3d9_faults.h"
#include "platform/video/d3d9_raster.h"
#include "tests/platform/raster_test_support.h"

namespace {

using plat::cD3DVertex;
using plat::cPixelStore;

// Reference arithmetic written out here: modulate (a × b + 127) / 255 and the source-alpha
// blend (s × a + d × (255 − a) + 127) / 255.
std::uint32_t RefModulate(std::uint32_t a, std::uint32_t b) { return (a * b + 127) / 255; }
// For example s = 255, d = 0 and a = 128 give (32640 + 127) / 255 = 128.
std::uint32_t RefBlend(std::uint32_t s, std::uint32_t d, std::uint32_t a) { return (s * a + d * (255 - a) + 127) / 255; }

using qbtest::At;
using qbtest::Put;
using qbtest::Quad;

// Texel (x, y) has low byte y × 16 + x, so every pixel drawn names the texel it sampled. The strip
// path and two single triangles must give the same pixels.
TEST(D3DRaster, QuadSamplesTexelFloorOfPixelCentreOnBothPaths)
{
    cPixelStore texture(8, 8, D3DFMT_A8R8G8B8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) Put(texture, x, y, 0xFF000000u | static_cast<std::uint32_t>(y * 16 + x));
    // w and h are the quad's size on the target; sx, sy, sw and sh are the source rectangle in
    // texels. A negative sw reads the texture right to left.
    struct Case { int w, h, sx, sy, sw, sh; } cases[] = {
        {8, 8, 0, 0, 8, 8}, {16, 12, 0, 0, 8, 8}, {3, 5, 1, 2, 7, 5}, {4, 4, 0, 0, 8, 8}, {8, 4, 8, 0, -8, 4},
        {5, 3, 6, 1, -4, 3}, {6, 6, 2, 2, 3, 3},
    };
    plat::cRasterState state;
    state.texture = &texture;
    state.colorOp = D3DTOP_SELECTARG1;
    state.alphaOp = D3DTOP_SELECTARG1;
    // With blending off the sampled texel is written as it is, so the expected value is the texel
    // alone.
    state.blend = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " from " << c.sx << "," << c.sy << " " << c.sw << "x" << c.sh);
        // The targets are larger than any quad, so every pixel outside the quad at (2, 3) must
        // stay 0.
        cPixelStore fast(20, 20, D3DFMT_A8R8G8B8), general(20, 20, D3DFMT_A8R8G8B8);
        cD3DVertex v[4];
        // The texture coordinates are divided by 8 to take the 8-texel texture's size to the range
        // 0 to 1.
        Quad(v, 2, 3, c.w, c.h, c.sx / 8.0f, c.sy / 8.0f, (c.sx + c.sw) / 8.0f, (c.sy + c.sh) / 8.0f, 0xFFFFFFFF);
        state.target = &fast;
        plat::DrawTriangleStrip(state, v, 4);
        state.target = &general;
        plat::DrawTriangle(state, v[0], v[1], v[2]);
        plat::DrawTriangle(state, v[1], v[2], v[3]);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                std::uint32_t expected = 0;
                if (x >= 2 && x < 2 + c.w && y >= 3 && y < 3 + c.h) {
                    // floor(s + (k + 0.5) * extent / size), wrapped into the texture
                    auto texel = [](int s, int extent, int size, int k) {
                        // For the 3 × 5 case from (1, 2), the first column gives t = 1 + 0.5 × 7 /
                        // 3 ≈ 2.17, so texel 2. In the flipped 8 × 4 case the first column gives 8
                        // − 0.5 = 7.5, so texel 7.
                        double t = s + (k + 0.5) * extent / size;
                        int i = static_cast<int>(std::floor(t));
                        // Wraps a negative or too-large index into 0 to 7: −1 gives 7.
                        return ((i % 8) + 8) % 8;
                    };
                    expected = 0xFF000000u | static_cast<std::uint32_t>(texel(c.sy, c.sh, c.h, y - 3) * 16 + texel(c.sx, c.sw, c.w, x - 2));
                }
                // ASSERT stops at the first wrong pixel rather than reporting all 400.
                ASSERT_EQ(At(fast, x, y), expected) << x << "," << y;
                ASSERT_EQ(At(general, x, y), expected) << "general " << x << "," << y;
            }
    }
}

// The texel's alpha 0x80 is modulated with the diffuse alpha 0xFF, giving 128, and that is blended
// over dst. blend is never set here, while the expected value is blended.
TEST(D3DRaster, StageOperationsAndSourceAlphaBlend)
{
    cPixelStore texture(1, 1, D3DFMT_A8R8G8B8);
    Put(texture, 0, 0, 0x80C06030);
    const std::uint32_t diffuse = 0xFF80FF40, dst = 0xFF204060;
    struct Case { DWORD op; } cases[] = {{D3DTOP_MODULATE}, {D3DTOP_ADD}, {D3DTOP_SUBTRACT}, {D3DTOP_SELECTARG1}};
    for (const auto& c : cases) {
        cPixelStore target(1, 1, D3DFMT_A8R8G8B8);
        Put(target, 0, 0, dst);
        plat::cRasterState s;
        s.target = &target;
        s.texture = &texture;
        s.colorOp = c.op;
        s.colorArg1 = D3DTA_TEXTURE;
        s.colorArg2 = D3DTA_DIFFUSE;
        s.alphaOp = D3DTOP_MODULATE;
        cD3DVertex v[4];
        Quad(v, 0, 0, 1, 1, 0, 0, 1, 1, diffuse);
        plat::DrawTriangleStrip(s, v, 4);
        // RefModulate(0x80, 0xFF) = (32640 + 127) / 255 = 128.
        std::uint32_t src = RefModulate(0x80, 0xFF) << 24;
        for (int shift = 0; shift < 24; shift += 8) {
            std::uint32_t a = (0x80C06030u >> shift) & 0xFF, b = (diffuse >> shift) & 0xFF, r = 0;
            if (c.op == D3DTOP_MODULATE) r = RefModulate(a, b);
            // ADD saturates: in the red channel 0xC0 + 0x80 = 0x140 is held at 255.
            if (c.op == D3DTOP_ADD) r = std::min(255u, a + b);
            // SUBTRACT floors at 0: in the blue channel 0x30 − 0x40 gives 0.
            if (c.op == D3DTOP_SUBTRACT) r = a > b ? a - b : 0;
            if (c.op == D3DTOP_SELECTARG1) r = a;
            src |= r << shift;
        }
        std::uint32_t expected = 0;
        for (int shift = 0; shift < 32; shift += 8)
            expected |= RefBlend((src >> shift) & 0xFF, (dst >> shift) & 0xFF, src >> 24) << shift;
        EXPECT_EQ(At(target, 0, 0), expected) << "op " << c.op;
    }
}

// Drawn once over 0, white at alpha 128 gives 0x80 in each colour channel and (16384 + 127) / 255
// = 64 in alpha, that is 0x40808080; a pixel drawn twice would show another value.
TEST(D3DRaster, TopLeftRuleSharesTheDiagonalOfAQuad)
{
    // Two triangles of a quad with fractional corners: every covered pixel is drawn once.
    cPixelStore target(10, 10, D3DFMT_A8R8G8B8);
    plat::cRasterState s;
    s.target = &target;
    s.colorOp = D3DTOP_SELECTARG2;
    s.colorArg2 = D3DTA_DIFFUSE;
    s.alphaOp = D3DTOP_SELECTARG2;
    s.alphaArg2 = D3DTA_DIFFUSE;
    s.blend = true;
    cD3DVertex v[4];
    // No texture is bound, so the texture coordinates are all 0.
    Quad(v, 1.25f, 0.75f, 7, 6, 0, 0, 0, 0, 0x80FFFFFF);  // half alpha: drawing twice would show
    plat::DrawTriangle(s, v[0], v[1], v[2]);
    plat::DrawTriangle(s, v[1], v[2], v[3]);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            std::uint32_t p = At(target, x, y);
            EXPECT_TRUE(p == 0 || p == 0x40808080u) << x << "," << y << " " << std::hex << p;
        }
}

TEST(D3DRaster, TrianglesWithFarOffCornersDrawTheirPartOfTheTargetExactly)
{
    // The corners (-L, -L), (L, L), (L, -L) cut the target along its diagonal, which is the
    // triangle's left edge: pixel (x, y) is inside when x >= y, whatever L. Far-off corners
    // must neither overflow the edge arithmetic nor draw anything that is not inside.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // halfDrawn says whether the pixels with x ≥ y must be filled; the infinite and NaN cases must
    // leave the target untouched.
    struct Case { const char* name; float a[2], b[2], c[2]; bool halfDrawn; } cases[] = {
        {"near", {-10, -10}, {10, 10}, {10, -10}, true},
        {"products past 64 bits", {-1e7f, -1e7f}, {1e7f, 1e7f}, {1e7f, -1e7f}, true},
        {"far", {-1e15f, -1e15f}, {1e15f, 1e15f}, {1e15f, -1e15f}, true},
        {"past any whole number", {-1e30f, -1e30f}, {1e30f, 1e30f}, {1e30f, -1e30f}, true},
        {"mixed", {-10, -10}, {3e9f, 3e9f}, {3e9f, -10}, true},
        {"wholly off the target", {1e20f, 1e20f}, {3e20f, 1e20f}, {1e20f, 3e20f}, false},
        {"an infinite corner", {-10, -10}, {inf, inf}, {10, -10}, false},
        {"no corner at all", {nan, 0}, {10, 10}, {10, -10}, false},
    };
    plat::cRasterState s;
    s.colorOp = D3DTOP_SELECTARG2;
    s.colorArg2 = D3DTA_DIFFUSE;
    s.alphaOp = D3DTOP_SELECTARG2;
    s.alphaArg2 = D3DTA_DIFFUSE;
    // With blending off the diffuse colour is written as it is, so drawn pixels are exactly
    // 0xFF123456.
    s.blend = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cPixelStore target(8, 8, D3DFMT_A8R8G8B8);
        s.target = &target;
        // Each vertex holds the corner, depth 0, reciprocal w 1, the colour and zero texture
        // coordinates.
        const cD3DVertex a{c.a[0], c.a[1], 0, 1, 0xFF123456u, 0, 0}, b{c.b[0], c.b[1], 0, 1, 0xFF123456u, 0, 0},
            d{c.c[0], c.c[1], 0, 1, 0xFF123456u, 0, 0};
        plat::DrawTriangle(s, a, b, d);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(At(target, x, y), c.halfDrawn && x >= y ? 0xFF123456u : 0u) << x << "," << y;
    }
}

using qbtest::cDevice;

// Copying a render target to system memory and back makes them share one store, so a write in
// either shows in the other.
TEST(D3DDevice, RenderTargetAndItsSystemCopySharePixels)
{
    cDevice d;
    ASSERT_NE(d.device, nullptr);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(d.device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr), D3D_OK);
    IDirect3DSurface9 *level = nullptr, *system = nullptr;
    texture->GetSurfaceLevel(0, &level);
    d.device->CreateOffscreenPlainSurface(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &system, nullptr);
    d.device->SetRenderTarget(0, level);
    // Clearing the render target fills it, so its first pixel must read 0xFF112233 after the copy.
    d.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF112233, 1.0f, 0);
    ASSERT_EQ(d.device->GetRenderTargetData(level, system), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(system->LockRect(&locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(*static_cast<std::uint32_t*>(locked.pBits), 0xFF112233u);
    *static_cast<std::uint32_t*>(locked.pBits) = 0xFFABCDEF;
    system->UnlockRect();
    // The pixel written through the system surface's lock must reach the render target.
    EXPECT_EQ(d.device->UpdateSurface(system, nullptr, level, nullptr), D3D_OK);
    ASSERT_EQ(level->LockRect(&locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(*static_cast<std::uint32_t*>(locked.pBits), 0xFFABCDEFu);
    level->UnlockRect();
    EXPECT_EQ(system->m_Store, level->m_Store);
    d.device->SetRenderTarget(0, nullptr);  // refused: a target must be given
    // Released in the reverse order from creation.
    system->Release();
    level->Release();
    texture->Release();
}

// A texture bound while the stage takes no argument from it is not read: the pixels are those
// of the same draw without a texture, and a texture not made yet stays so (the fill batch
// draws with the 640 x 480 work surface bound and the diffuse colour selected).
TEST(D3DDevice, ATextureTheStageDoesNotTakeIsNeitherReadNorMade)
{
    struct CASE {
        DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        // reads is true when the stage takes an argument from the texture, so its store must be
        // made.
        bool reads;
        const char* what;
    };
    const CASE cases[] = {
        {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_TEXTURE, false,
         "the fill batch: the diffuse colour, alpha disabled"},
        {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TEXTURE, false,
         "the texture only as an argument not selected"},
        {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_TEXTURE, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_TEXTURE, false, "both disabled"},
        {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, D3DTA_DIFFUSE, D3DTA_DIFFUSE, true, "colour modulated"},
        {D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTOP_DISABLE, D3DTA_DIFFUSE, D3DTA_DIFFUSE, true,
         "the texture selected as the second argument"},
        {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE, true,
         "alpha alone from the texture"},
    };
    cDevice d;
    ASSERT_NE(d.device, nullptr);
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(d.device->CreateTexture(16, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr), D3D_OK);
    IDirect3DSurface9* level = nullptr;
    target->GetSurfaceLevel(0, &level);
    IDirect3DVertexBuffer9* vb = nullptr;
    // 112 bytes is four vertices of 28 bytes, matching the stride given to SetStreamSource below.
    d.device->CreateVertexBuffer(112, D3DUSAGE_WRITEONLY, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DPOOL_MANAGED, &vb,
                                 nullptr);
    cD3DVertex quad[4];
    Quad(quad, 2, 1, 9, 5, 0.1f, 0.2f, 0.7f, 0.9f, 0x80C08040u);  // half-transparent, texels off the grid
    void* bytes = nullptr;
    vb->Lock(0, 112, &bytes, 0);
    std::memcpy(bytes, quad, 112);
    vb->Unlock();
    d.device->SetRenderTarget(0, level);
    d.device->SetStreamSource(0, vb, 0, 28);
    d.device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    // Source-alpha blending with the half-transparent quad means the pattern beneath shows in the
    // result.
    d.device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d.device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d.device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // The target's pixels after the quad is drawn over a pattern, with `texture` bound.
    auto draw = [&](const CASE& c, IDirect3DTexture9* texture) {
        // The pattern is written again before each draw, so every draw starts from the same
        // pixels.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) Put(*level->m_Store, x, y, 0xFF000000u | static_cast<std::uint32_t>(y * 0x2010 + x * 0x0C));
        d.device->SetTexture(0, texture);
        d.device->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
        d.device->SetTextureStageState(0, D3DTSS_COLORARG1, c.colorArg1);
        d.device->SetTextureStageState(0, D3DTSS_COLORARG2, c.colorArg2);
        d.device->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp);
        d.device->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.alphaArg1);
        d.device->SetTextureStageState(0, D3DTSS_ALPHAARG2, c.alphaArg2);
        d.device->BeginScene();
        EXPECT_EQ(d.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        d.device->EndScene();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) pixels.push_back(At(*level->m_Store, x, y));
        return pixels;
    };
    for (const CASE& c : cases) {
        // The same draw with no texture bound is the reference for the cases that must not read.
        const std::vector<std::uint32_t> bare = draw(c, nullptr);
        IDirect3DTexture9* texture = nullptr;
        // A fresh 64 × 64 texture for each case, so its store starts untaken and Taken() shows
        // only this draw's reads.
        ASSERT_EQ(d.device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        IDirect3DSurface9* texels = nullptr;
        texture->GetSurfaceLevel(0, &texels);
        const std::vector<std::uint32_t> bound = draw(c, texture);
        // Taken() reports whether the texture's pixel store was made by the draw.
        EXPECT_EQ(texels->m_Store->bytes.Taken(), c.reads) << c.what;
        if (!c.reads) {
            EXPECT_EQ(bound, bare) << c.what;
            // Its own target bound as its texture: the same pixels again.
            EXPECT_EQ(draw(c, target), bare) << c.what << ", the target bound as the texture";
        }
        // Unbound before release, so the device holds no pointer to a texture that is gone.
        d.device->SetTexture(0, nullptr);
        texels->Release();
        texture->Release();
    }
    // The stream is cleared before the vertex buffer is released.
    d.device->SetStreamSource(0, nullptr, 0, 0);
    vb->Release();
    level->Release();
    target->Release();
}

// The rows' alpha is noted once and kept while the pixels only get read: a read-only lock
// keeps the note, a writable lock makes the next draw look at the new alpha.
TEST(D3DDevice, TextureDrawnWithVertexAlphaSeesAlphaWrittenThroughAWritableLockOnly)
{
    cDevice d;
    ASSERT_NE(d.device, nullptr);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(d.device->CreateTexture(4, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    IDirect3DSurface9* level = nullptr;
    texture->GetSurfaceLevel(0, &level);
    // A reference to the level's store, used directly as the texture by the lambda below.
    cPixelStore& pixels = *level->m_Store;
    // Opaque texels, so only the vertex alpha makes the draw half-transparent.
    for (int x = 0; x < 4; ++x) Put(pixels, x, 0, 0xFF406080u);
    // A half-transparent vertex colour over the texture, blended on a white target.
    auto draw = [&pixels]() {
        cPixelStore target(4, 1, D3DFMT_A8R8G8B8);
        for (int x = 0; x < 4; ++x) Put(target, x, 0, 0xFFFFFFFFu);
        plat::cRasterState s;
        s.target = &target;
        s.texture = &pixels;
        s.colorOp = D3DTOP_SELECTARG1;
        s.colorArg1 = D3DTA_TEXTURE;
        // Alpha is the texel's alpha modulated with the vertex alpha 0x80; colour is the texel
        // alone.
        s.alphaOp = D3DTOP_MODULATE;
        cD3DVertex v[4];
        Quad(v, 0, 0, 4, 1, 0, 0, 1, 1, 0x80FFFFFFu);
        plat::DrawTriangleStrip(s, v, 4);
        return At(target, 1, 0);
    };
    // RefModulate(0xFF, 0x80) = 128.
    const std::uint32_t a = RefModulate(0xFF, 0x80);
    // Red, for example, is RefBlend(0x40, 0xFF, 128) = (8192 + 32385 + 127) / 255 = 159, that is
    // 0x9F.
    const std::uint32_t half = 0xFF000000u | RefBlend(0x40, 0xFF, a) << 16 | RefBlend(0x60, 0xFF, a) << 8 | RefBlend(0x80, 0xFF, a);
    // Only the colour is compared; the alpha left on the target is not checked here.
    EXPECT_EQ(draw() & 0xFFFFFFu, half & 0xFFFFFFu);

    D3DLOCKED_RECT locked;
    // nGeneration changes when the pixels may have been written, which is what makes a draw look
    // at the alpha again.
    const std::uint64_t generation = pixels.nGeneration;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    texture->UnlockRect(0);
    EXPECT_EQ(pixels.nGeneration, generation) << "reading changes nothing that is known of the pixels";
    EXPECT_EQ(draw() & 0xFFFFFFu, half & 0xFFFFFFu);

    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Alpha 0 modulated with the vertex alpha gives 0, so the blend must keep the white target.
    for (int x = 0; x < 4; ++x) static_cast<std::uint32_t*>(locked.pBits)[x] = 0x00406080u;
    texture->UnlockRect(0);
    EXPECT_NE(pixels.nGeneration, generation);
    // RefBlend(s, 255, 0) gives 255 in every channel, so the whole pixel, alpha included, stays
    // 0xFFFFFFFF.
    EXPECT_EQ(draw(), 0xFFFFFFFFu) << "the texels written clear leave the target as it was";
    level->Release();
    texture->Release();
}

TEST(D3DDevice, LossRefusesPresentUntilEveryDefaultResourceIsReleasedAndReset)
{
    cDevice d;
    IDirect3DTexture9* target = nullptr;
    d.device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr);
    IDirect3DSurface9* back = nullptr;
    d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    // Before the loss, presenting works.
    EXPECT_EQ(d.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    plat::SimulateD3DDeviceLoss(false);
    EXPECT_EQ(d.device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(d.device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    // After this the device moves from lost to waiting for Reset, as TestCooperativeLevel shows.
    plat::AllowD3DDeviceReset();
    EXPECT_EQ(d.device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 16;
    pp.BackBufferHeight = 8;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.Windowed = TRUE;
    // Reset fails while a default-pool render-target texture or the back buffer is still held;
    // each release below takes away one reason.
    EXPECT_EQ(d.device->Reset(&pp), D3DERR_INVALIDCALL) << "a render-target texture and the back buffer are still held";
    target->Release();
    EXPECT_EQ(d.device->Reset(&pp), D3DERR_INVALIDCALL) << "the back buffer is still held";
    back->Release();
    // With both released, Reset works and the device can present again.
    EXPECT_EQ(d.device->Reset(&pp), D3D_OK);
    EXPECT_EQ(d.device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(d.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST(D3DDevice, CapsAndInjectedFaultsReachTheCaller)
{
    cDevice d;
    D3DCAPS9 caps{};
    ASSERT_EQ(d.d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    // Textures up to 8192 wide are allowed, with no power-of-two or square-only rule, so 8193 is
    // the first width refused.
    EXPECT_EQ(caps.MaxTextureWidth, 8192u);
    EXPECT_EQ(caps.TextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY), 0u);
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(d.device->CreateTexture(8193, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3DERR_INVALIDCALL);
    // The named fault makes the next matching call fail with D3DERR_OUTOFVIDEOMEMORY; the
    // identical call after it succeeds.
    plat::FailDeviceCall("IDirect3DDevice9::CreateTexture.OutOfVideoMemory");
    EXPECT_EQ(d.device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(d.device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr), D3D_OK);
    texture->Release();
    // Clears the faults so none is left for later tests.
    plat::ClearDeviceFaults();
}

}  // namespace
