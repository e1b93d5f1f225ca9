// Our software DirectDraw: colour-keyed blits, fills, flip chains and surface loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/video/ddraw.h"
#include "platform/video/presenter.h"

namespace {

struct cDirectDraw {
    IDirectDraw7* dd = nullptr;
    cDirectDraw(int bpp)
    {
        DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr);
        dd->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
        dd->SetDisplayMode(8, 4, bpp, 0, 0);
    }
    ~cDirectDraw() { dd->Release(); }
    IDirectDrawSurface7* Primary()
    {
        DDSURFACEDESC2 desc{};
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        IDirectDrawSurface7* primary = nullptr;
        dd->CreateSurface(&desc, &primary, nullptr);
        return primary;
    }
    // A primary with a flip chain of one back buffer, and that buffer (null when either fails).
    IDirectDrawSurface7* ChainPrimary(IDirectDrawSurface7** back)
    {
        DDSURFACEDESC2 desc{};
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.dwBackBufferCount = 1;
        IDirectDrawSurface7* primary = nullptr;
        *back = nullptr;
        if (dd->CreateSurface(&desc, &primary, nullptr) != DD_OK) return nullptr;
        DDSCAPS2 caps{DDSCAPS_BACKBUFFER, 0, 0, 0};
        primary->GetAttachedSurface(&caps, back);
        return primary;
    }
    IDirectDrawSurface7* Offscreen(int w, int h, bool system = false)
    {
        DDSURFACEDESC2 desc{};
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = w;
        desc.dwHeight = h;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | (system ? DDSCAPS_SYSTEMMEMORY : 0);
        IDirectDrawSurface7* s = nullptr;
        dd->CreateSurface(&desc, &s, nullptr);
        return s;
    }
};

std::uint16_t Pixel16(IDirectDrawSurface7* s, int x, int y)
{
    DDSURFACEDESC2 desc{};
    s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    std::uint16_t v = reinterpret_cast<std::uint16_t*>(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch)[x];
    s->Unlock(nullptr);
    return v;
}

TEST(DDrawDevice, KeyedBltFastSkipsKeyPixelsAndFillsColour)
{
    cDirectDraw d(16);
    IDirectDrawSurface7* src = d.Offscreen(3, 1);
    IDirectDrawSurface7* dst = d.Offscreen(4, 2);
    DDBLTFX fx{};
    fx.dwFillColor = 0x1234;
    ASSERT_EQ(dst->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    DDSURFACEDESC2 desc{};
    ASSERT_EQ(src->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    auto* row = static_cast<std::uint16_t*>(desc.lpSurface);
    row[0] = 0xF81F, row[1] = 0x07E0, row[2] = 0xF81F;
    src->Unlock(nullptr);
    DDCOLORKEY key{0xF81F, 0xF81F};
    src->SetColorKey(DDCKEY_SRCBLT, &key);
    ASSERT_EQ(dst->BltFast(1, 1, src, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(Pixel16(dst, 1, 1), 0x1234);
    EXPECT_EQ(Pixel16(dst, 2, 1), 0x07E0);
    EXPECT_EQ(Pixel16(dst, 3, 1), 0x1234);
    EXPECT_EQ(dst->BltFast(2, 1, src, nullptr, 0), DDERR_INVALIDRECT) << "does not fit";
    src->Release();
    dst->Release();
}

TEST(DDrawDevice, FlipShowsTheBackBufferThroughThePalette)
{
    cDirectDraw d(8);
    IDirectDrawSurface7* back = nullptr;
    IDirectDrawSurface7* primary = d.ChainPrimary(&back);
    ASSERT_TRUE(primary && back);
    PALETTEENTRY entries[256] = {};
    entries[7] = {0x11, 0x22, 0x33, 0};
    IDirectDrawPalette* palette = nullptr;
    d.dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr);
    primary->SetPalette(palette);
    DDBLTFX fx{};
    fx.dwFillColor = 7;
    back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    plat::cFrame frame = plat::LastFrame();
    ASSERT_EQ(frame.nWidth, 8);
    ASSERT_EQ(frame.nHeight, 4);
    for (std::uint32_t p : frame.argb) EXPECT_EQ(p, 0xFF112233u);
    palette->Release();
    back->Release();
    primary->Release();
}

TEST(DDrawDevice, LossMarksVideoSurfacesUntilRestored)
{
    cDirectDraw d(32);
    IDirectDrawSurface7* video = d.Offscreen(2, 2);
    IDirectDrawSurface7* system = d.Offscreen(2, 2, true);
    plat::SimulateDDrawSurfaceLoss();
    EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(system->IsLost(), DD_OK);
    DDSURFACEDESC2 desc{};
    EXPECT_EQ(video->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(system->BltFast(0, 0, video, nullptr, 0), DDERR_SURFACELOST);
    EXPECT_EQ(video->Restore(), DD_OK);
    EXPECT_EQ(video->IsLost(), DD_OK);
    EXPECT_EQ(system->BltFast(0, 0, video, nullptr, 0), DD_OK);
    video->Release();
    system->Release();
}

// A dialog shows over the last frame: at 8 bits that frame keeps its palette indices, so a
// change of the display palette (entry 0 made black for a file dialog) still shows in it.
TEST(DDrawDevice, APaletteChangeRecoloursTheLastEightBitFrame)
{
    cDirectDraw d(8);
    IDirectDrawSurface7* primary = d.Primary();
    ASSERT_TRUE(primary);
    PALETTEENTRY entries[256] = {};
    entries[0] = {0x40, 0x50, 0x60, 0};
    IDirectDrawPalette* palette = nullptr;
    d.dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr);
    primary->SetPalette(palette);
    DDBLTFX fx{};
    fx.dwFillColor = 0;
    primary->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    primary->Present();
    ASSERT_EQ(plat::LastFrame().argb.front(), 0xFF405060u);
    const std::uint64_t before = plat::LastFrameGeneration();
    const PALETTEENTRY black{0, 0, 0, 0};
    palette->SetEntries(0, 0, 1, &black);
    EXPECT_EQ(plat::LastFrame().argb.front(), 0xFF000000u);
    EXPECT_NE(plat::LastFrameGeneration(), before);
    palette->SetEntries(0, 0, 1, &entries[0]);
    EXPECT_EQ(plat::LastFrame().argb.back(), 0xFF405060u);

    // A palette nobody shows changes no frame.
    IDirectDrawPalette* other = nullptr;
    d.dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &other, nullptr);
    other->SetEntries(0, 0, 1, &black);
    EXPECT_EQ(plat::LastFrame().argb.front(), 0xFF405060u);
    other->Release();
    palette->Release();
    primary->Release();
}

// The primary presented again with the same pixels in the same colours hands the presenter
// nothing; a changed pixel, new colours or another frame presented between does.
TEST(DDrawDevice, APrimaryPresentedUnchangedHandsOverNothing)
{
    plat::ResetPresenter();
    cDirectDraw d(8);
    IDirectDrawSurface7* primary = d.Primary();
    ASSERT_TRUE(primary);
    IDirectDrawSurface7* picture = d.Offscreen(8, 4);
    PALETTEENTRY entries[256] = {};
    entries[1] = {0x40, 0x50, 0x60, 0};
    IDirectDrawPalette* palette = nullptr;
    d.dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr);
    primary->SetPalette(palette);
    const BYTE other[8] = {0};
    struct CASE {
        const char* what;
        DWORD fill;            // the picture's pixels, copied whole onto the primary
        BYTE entry1Red;        // entry 1's red
        bool presentBetween;   // another frame handed over before
        bool handed;
    } cases[] = {
        {"the first frame", 1, 0x40, false, true},       {"the same again", 1, 0x40, false, false},
        {"other pixels", 2, 0x40, false, true},          {"the same again", 2, 0x40, false, false},
        {"other colours", 2, 0x41, false, true},         {"another frame between", 2, 0x41, true, true},
    };
    for (const CASE& c : cases) {
        if (palette->m_Entries[1].peRed != c.entry1Red) {
            PALETTEENTRY e = entries[1];
            e.peRed = c.entry1Red;
            palette->m_Entries[1] = e;
        }
        if (c.presentBetween) plat::PresentFrame(other, 8, 1, 8, D3DFMT_P8, nullptr);
        DDBLTFX fx{};
        fx.dwFillColor = c.fill;
        picture->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        const std::uint64_t before = plat::LastFrameGeneration();
        ASSERT_EQ(primary->BltFast(0, 0, picture, nullptr, 0), DD_OK);
        EXPECT_EQ(plat::LastFrameGeneration() != before, c.handed) << c.what;
        EXPECT_EQ(plat::LastFrame().nHeight, 4) << c.what;
    }
    palette->Release();
    picture->Release();
    primary->Release();
    plat::ResetPresenter();
}

}  // namespace

namespace {

// The pixels of a surface of T-sized pixels, byte for byte, rows one after the other.
template <class T>
std::vector<T> Pixels(IDirectDrawSurface7* s)
{
    DDSURFACEDESC2 desc{};
    if (s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return {};
    std::vector<T> pixels;
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        const auto* row = reinterpret_cast<const T*>(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch);
        pixels.insert(pixels.end(), row, row + desc.dwWidth);
    }
    s->Unlock(nullptr);
    return pixels;
}
std::vector<std::uint32_t> Pixels32(IDirectDrawSurface7* s) { return Pixels<std::uint32_t>(s); }

void Draw32(IDirectDrawSurface7* s, std::uint32_t seed)
{
    DDSURFACEDESC2 desc{};
    ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    for (DWORD y = 0; y < desc.dwHeight; ++y)
        for (DWORD x = 0; x < desc.dwWidth; ++x)
            reinterpret_cast<std::uint32_t*>(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch)[x] = (seed + y * 8 + x) * 0x9E3779B1u;
    s->Unlock(nullptr);
}

// At 32 bits a whole back buffer copied onto the primary (a full screen that presents by
// copying) goes to the presenter as it is, and the primary's own pixels are written only when
// something reaches them: then they hold what the copy left, the fourth byte too, whatever
// was drawn into the back buffer since. The same pixels again hand over nothing.
TEST(DDrawDevice, APrimaryCopiedWholeAtThirtyTwoBitsIsWrittenWhenReached)
{
    enum class eReach { Lock, BltFrom, Flip, Restore };
    const struct CASE {
        const char* what;
        eReach reach;
    } cases[] = {{"a lock", eReach::Lock}, {"a blit from it", eReach::BltFrom}, {"a flip", eReach::Flip},
                 {"a restore after a loss", eReach::Restore}};
    for (const CASE& c : cases) {
        plat::ResetPresenter();
        cDirectDraw d(32);
        IDirectDrawSurface7* back = nullptr;
        IDirectDrawSurface7* primary = d.ChainPrimary(&back);
        ASSERT_TRUE(primary && back);

        Draw32(back, 1);
        const std::vector<std::uint32_t> first = Pixels32(back);
        ASSERT_EQ(first.size(), 32u);
        ASSERT_EQ(primary->BltFast(0, 0, back, nullptr, DDBLTFAST_WAIT), DD_OK);
        EXPECT_FALSE(primary->m_Store->bytes.Taken()) << c.what << ": written at the present";
        std::vector<std::uint32_t> shown = first;
        for (std::uint32_t& p : shown) p |= 0xFF000000u;
        EXPECT_EQ(plat::LastFrame().argb, shown) << c.what;
        const std::uint64_t generation = plat::LastFrameGeneration();
        ASSERT_EQ(primary->BltFast(0, 0, back, nullptr, DDBLTFAST_WAIT), DD_OK);
        EXPECT_EQ(plat::LastFrameGeneration(), generation) << c.what << ": the same pixels again";

        Draw32(back, 2);  // the next frame
        const std::vector<std::uint32_t> second = Pixels32(back);
        switch (c.reach) {
        case eReach::Lock: EXPECT_EQ(Pixels32(primary), first) << c.what; break;
        case eReach::BltFrom: {
            IDirectDrawSurface7* copy = d.Offscreen(8, 4);
            ASSERT_EQ(copy->BltFast(0, 0, primary, nullptr, DDBLTFAST_WAIT), DD_OK);
            EXPECT_EQ(Pixels32(copy), first) << c.what;
            copy->Release();
            break;
        }
        case eReach::Flip:
            ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
            EXPECT_EQ(Pixels32(back), first) << c.what << ": the primary's pixels are the back buffer's now";
            EXPECT_EQ(Pixels32(primary), second) << c.what;
            break;
        case eReach::Restore:
            plat::SimulateDDrawSurfaceLoss();
            ASSERT_EQ(primary->Restore(), DD_OK);
            EXPECT_EQ(Pixels32(primary), std::vector<std::uint32_t>(32, 0u)) << c.what;
            break;
        }
        EXPECT_EQ(Pixels32(back), c.reach == eReach::Flip ? first : c.reach == eReach::Restore ? std::vector<std::uint32_t>(32, 0u) : second)
            << c.what;
        // Presented again once reached, the primary hands over the frame and waits again.
        ASSERT_EQ(primary->BltFast(0, 0, back, nullptr, DDBLTFAST_WAIT), DD_OK);
        EXPECT_FALSE(primary->m_Store->bytes.Taken()) << c.what;
        EXPECT_EQ(Pixels32(primary), Pixels32(back)) << c.what;
        back->Release();
        primary->Release();
    }
    plat::ResetPresenter();
}

// Writes a 16-bit surface's pixels, rows one after the other.
void Write16(IDirectDrawSurface7* s, const std::vector<std::uint16_t>& pixels)
{
    DDSURFACEDESC2 desc{};
    ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    for (DWORD y = 0; y < desc.dwHeight; ++y)
        std::copy_n(pixels.begin() + y * desc.dwWidth, desc.dwWidth,
                    reinterpret_cast<std::uint16_t*>(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch));
    s->Unlock(nullptr);
}

// A keyed copy at its own size skips the key's pixels and copies the others, whatever the rows
// of the picture hold (the key alone, none of it, the key at either end or within), for parts
// of every width, and again after the picture's pixels or its key change.
TEST(DDrawDevice, AKeyedCopyOfAnyRowsOfAPictureSkipsExactlyTheKeysPixels)
{
    constexpr int kW = 40, kH = 8;
    constexpr std::uint16_t kKey = 0xF81F, kOtherKey = 0x0001;
    cDirectDraw d(16);
    IDirectDrawSurface7* picture = d.Offscreen(kW, kH);
    IDirectDrawSurface7* target = d.Offscreen(kW + 8, kH);
    ASSERT_TRUE(picture && target);
    std::vector<std::uint16_t> pixels(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool key = y == 0                                 // the key alone
                             || (y == 2 && (x < 5 || x >= 31))      // at both ends
                             || (y == 3 && x >= 7 && x < 12)        // within
                             || (y == 4 && (x < 3 || x == 20))      // at the start and within
                             || (y == 5 && x % 2 == 1) || (y == 6 && x == kW - 1);
            pixels[static_cast<std::size_t>(y * kW + x)] = key ? kKey : static_cast<std::uint16_t>(y * 97 + x + 2);
        }
    const struct Part { int left, width, at; } parts[] = {{0, kW, 0}, {0, kW, 8}, {3, 30, 1}, {6, 20, 4}, {0, 4, 0}, {32, 8, 3},
                                                          {19, 3, 7}};
    std::vector<std::uint16_t> under(static_cast<std::size_t>((kW + 8) * kH));
    for (std::size_t i = 0; i < under.size(); ++i) under[i] = static_cast<std::uint16_t>(i * 40503u);
    auto check = [&](std::uint16_t key, const char* when) {
        DDCOLORKEY colorKey{key, key};
        ASSERT_EQ(picture->SetColorKey(DDCKEY_SRCBLT, &colorKey), DD_OK);
        for (const Part& part : parts) {
            Write16(target, under);
            RECT from{part.left, 0, part.left + part.width, kH};
            ASSERT_EQ(target->BltFast(part.at, 0, picture, &from, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
            std::vector<std::uint16_t> expected = under;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < part.width; ++x) {
                    const std::uint16_t p = pixels[static_cast<std::size_t>(y * kW + part.left + x)];
                    if (p != key) expected[static_cast<std::size_t>(y * (kW + 8) + part.at + x)] = p;
                }
            EXPECT_EQ(Pixels<std::uint16_t>(target), expected) << when << ": columns " << part.left << " to " << part.left + part.width;
        }
    };
    Write16(picture, pixels);
    check(kKey, "first");
    check(kKey, "again");
    // Written through a lock.
    for (int x = 0; x < kW; ++x) std::swap(pixels[static_cast<std::size_t>(x)], pixels[static_cast<std::size_t>(kW + x)]);
    Write16(picture, pixels);
    check(kKey, "after a lock");
    // Written by a fill and by a blit into it.
    DDBLTFX fx{};
    fx.dwFillColor = kKey;
    RECT band{10, 1, 30, 2};
    ASSERT_EQ(picture->Blt(&band, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    for (int x = 10; x < 30; ++x) pixels[static_cast<std::size_t>(kW + x)] = kKey;
    check(kKey, "after a fill");
    IDirectDrawSurface7* patch = d.Offscreen(4, 2);
    const std::vector<std::uint16_t> patchPixels{1, kKey, 3, 4, kKey, kKey, 7, 8};
    Write16(patch, patchPixels);
    ASSERT_EQ(picture->BltFast(2, 5, patch, nullptr, DDBLTFAST_WAIT), DD_OK);
    for (int i = 0; i < 8; ++i) pixels[static_cast<std::size_t>((5 + i / 4) * kW + 2 + i % 4)] = patchPixels[static_cast<std::size_t>(i)];
    check(kKey, "after a blit into it");
    check(kOtherKey, "with another key");
    patch->Release();
    picture->Release();
    target->Release();
}

// Rows of the key alone are not even reached in the target: a copy of a clear picture leaves
// its pixels as they were and counts as no change (a primary then has nothing new to show).
TEST(DDrawDevice, AKeyedCopyOfAClearPictureLeavesTheTargetUntouched)
{
    cDirectDraw d(32);
    IDirectDrawSurface7* picture = d.Offscreen(8, 4);
    IDirectDrawSurface7* target = d.Offscreen(8, 4);
    ASSERT_TRUE(picture && target);
    DDBLTFX fx{};
    fx.dwFillColor = 0x00FF00FF;
    ASSERT_EQ(picture->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    DDCOLORKEY key{0x00FF00FF, 0x00FF00FF};
    ASSERT_EQ(picture->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    Draw32(target, 3);
    const std::vector<std::uint32_t> before = Pixels32(target);
    for (int copy = 0; copy < 2; ++copy) {
        const std::uint64_t generation = target->m_Store->nGeneration;
        ASSERT_EQ(target->BltFast(0, 0, picture, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
        EXPECT_EQ(target->m_Store->nGeneration, generation) << "copy " << copy;
    }
    EXPECT_EQ(Pixels32(target), before);
    picture->Release();
    target->Release();
}

}  // namespace
