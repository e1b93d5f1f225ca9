/*
 * Implements a software Direct3D 9 subset: the Direct3D object creates one device whose shared
 * cD3DDeviceState holds present parameters, bound resources, render and stage-0 states, and the
 * lost and in-scene flags. Textures hold a shared_ptr to that state, so their counts of
 * default-pool textures and video bytes stay valid after the device is gone. Drawing gathers
 * 28-byte vertices from stream 0, directly or through 16-bit indices, turns the state into a
 * cRasterState and hands triangles to the rasteriser. Present copies the back buffer's pixels to
 * the presenter. Test hooks can change caps, simulate loss of the most recently created device and
 * cap video memory, all under one mutex.
 */
#include <algorithm>
#include <cstring>
#include <mutex>
#include "platform/video/d3d9.h"
#include "platform/video/d3d9_faults.h"
#include "platform/video/d3d9_raster.h"
#include "platform/video/presenter.h"

namespace plat {

// What the device and the resources it made share, so that resources may outlive it.
struct cD3DDeviceState {
    // Copied from the caller, then given a size by ResolveBackBufferSize; Reset replaces it.
    D3DPRESENT_PARAMETERS params{};
    // Live textures created in D3DPOOL_DEFAULT; Reset refuses to run while this is above zero.
    int nDefaultPoolTextures = 0;
    // Sum of the pixel byte sizes of live textures not in D3DPOOL_SYSTEMMEM; CreateTexture checks
    // it against the video memory limit.
    std::size_t videoBytes = 0;
    // bLost and bResettable are read and written under s_DeviceLock, because SimulateD3DDeviceLoss
    // may set them from another thread.
    bool bLost = false;
    bool bResettable = true;
    // Set by BeginScene and cleared by EndScene or Reset; draws require it and Present refuses
    // while it is set.
    bool bInScene = false;
    // The device holds one reference of its own from MakeBackBuffer, released in Reset and the
    // destructor.
    IDirect3DSurface9* lpBackBuffer = nullptr;
    IDirect3DSurface9* lpRenderTarget = nullptr;
    IDirect3DTexture9* lpTexture = nullptr;
    // The slots below each hold a reference taken by Assign and dropped when rebound or when the
    // device is destroyed.
    IDirect3DVertexBuffer9* lpStream = nullptr;
    UINT nStreamOffset = 0, nStreamStride = 0;
    IDirect3DIndexBuffer9* lpIndices = nullptr;
    DWORD dwFvf = 0;
    // Indexed by D3DRENDERSTATETYPE; SetRenderState rejects indices outside 0 to 255, so writes
    // stay inside the array.
    DWORD renderStates[256] = {};
    // Stage 0 only, indexed by D3DTEXTURESTAGESTATETYPE.
    DWORD stageStates[32] = {};
};

namespace {

// Guards s_Caps, s_LiveDevice, s_DeviceVideoMemoryLimit and the lost flags of the device state.
std::mutex s_DeviceLock;
D3DCAPS9 s_Caps = DefaultD3DCaps();
// Weak, so the hooks never keep a destroyed device's state alive; each CreateDevice replaces it,
// so the hooks reach only the newest device.
std::weak_ptr<cD3DDeviceState> s_LiveDevice;
// Zero means no limit.
std::size_t s_DeviceVideoMemoryLimit = 0;

template <class T>
void Assign(T*& slot, T* value)
{
    // AddRef comes before Release so that assigning an object to the slot that already holds it
    // never drops its count to zero on the way.
    if (value) value->AddRef();
    if (slot) slot->Release();
    slot = value;
}

// Reads an object's reference count by taking one reference and returning what Release reports
// after dropping it.
ULONG RefCount(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

void SetDefaultStates(cD3DDeviceState& s)
{
    // Every state not set below starts at zero, which leaves alpha blending off.
    std::fill(std::begin(s.renderStates), std::end(s.renderStates), 0);
    s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    s.renderStates[D3DRS_CULLMODE] = 3;
    s.renderStates[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    std::fill(std::begin(s.stageStates), std::end(s.stageStates), 0);
    s.stageStates[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    s.stageStates[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    s.stageStates[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    s.stageStates[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    s.stageStates[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    s.stageStates[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
}

// The same five formats CreateDevice accepts for the back buffer.
bool SupportedSurfaceFormat(D3DFORMAT format)
{
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 ||
           format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
}

void FillDesc(const cPixelStore& store, D3DPOOL pool, DWORD usage, D3DRESOURCETYPE type, D3DSURFACE_DESC* desc)
{
    desc->Format = store.format;
    desc->Type = type;
    desc->Usage = usage;
    desc->Pool = pool;
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->MultiSampleQuality = 0;
    desc->Width = static_cast<UINT>(store.nWidth);
    desc->Height = static_cast<UINT>(store.nHeight);
}

// The back buffer starts with the device's own reference and a second one from being bound as the
// render target.
HRESULT MakeBackBuffer(cD3DDeviceState& s)
{
    const auto& p = s.params;
    auto store = std::make_shared<cPixelStore>(static_cast<int>(p.BackBufferWidth), static_cast<int>(p.BackBufferHeight),
                                               p.BackBufferFormat);
    s.lpBackBuffer = new IDirect3DSurface9(std::move(store), D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
    Assign(s.lpRenderTarget, s.lpBackBuffer);
    return D3D_OK;
}

// Windowed devices take the window's client size for a size of 0; ours is the screen size.
void ResolveBackBufferSize(D3DPRESENT_PARAMETERS& p)
{
    if (p.BackBufferWidth == 0) p.BackBufferWidth = 640;
    if (p.BackBufferHeight == 0) p.BackBufferHeight = 480;
}

}  // namespace

// Caps used until SetD3DCaps replaces them, and restored by ResetD3DCaps.
D3DCAPS9 DefaultD3DCaps()
{
    D3DCAPS9 caps{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.Caps2 = D3DCAPS2_DYNAMICTEXTURES;
    caps.Caps3 = D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD;
    caps.TextureCaps = 0;
    caps.MaxTextureWidth = 8192;
    caps.MaxTextureHeight = 8192;
    return caps;
}

void SetD3DCaps(const D3DCAPS9& caps)
{
    std::lock_guard lock(s_DeviceLock);
    s_Caps = caps;
}

void ResetD3DCaps() { SetD3DCaps(DefaultD3DCaps()); }

// Does nothing if no device has been created or the newest one is destroyed. With resettable
// false, Reset keeps failing until AllowD3DDeviceReset is called.
void SimulateD3DDeviceLoss(bool resettable)
{
    std::lock_guard lock(s_DeviceLock);
    if (auto device = s_LiveDevice.lock()) {
        device->bLost = true;
        device->bResettable = resettable;
    }
}

void AllowD3DDeviceReset()
{
    std::lock_guard lock(s_DeviceLock);
    if (auto device = s_LiveDevice.lock()) device->bResettable = true;
}

void SetD3DVideoMemoryLimit(std::size_t bytes)
{
    std::lock_guard lock(s_DeviceLock);
    s_DeviceVideoMemoryLimit = bytes;
}

}  // namespace plat

using plat::cPixelStore;

// --- surfaces and textures -------------------------------------------------------------

IDirect3DSurface9::IDirect3DSurface9(std::shared_ptr<cPixelStore> store, D3DPOOL pool, DWORD usage)
    : m_Store(std::move(store)), m_Pool(pool), m_dwUsage(usage)
{
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    // A surface can be locked once at a time; a second LockRect before UnlockRect fails.
    if (!locked || m_bLocked || plat::DeviceCallFails("IDirect3DSurface9::LockRect")) return D3DERR_INVALIDCALL;
    const int bpp = plat::BytesPerPixel(m_Store->format);
    BYTE* bits = m_Store->bytes.data();
    // Any lock without D3DLOCK_READONLY counts as a write, so the store's generation advances for
    // readers that track changes.
    if ((flags & D3DLOCK_READONLY) == 0) ++m_Store->nGeneration;
    if (rect) {
        // The rectangle is half-open: right and bottom may equal the size, and an empty or
        // inverted rectangle fails.
        if (rect->left < 0 || rect->top < 0 || rect->right > m_Store->nWidth || rect->bottom > m_Store->nHeight ||
            rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        // Pitch stays the full row pitch; only the start moves. Example: left 2, top 3, 4 bytes
        // per pixel gives row 3's start plus 8 bytes.
        bits = m_Store->Row(rect->top) + rect->left * bpp;
    }
    locked->Pitch = m_Store->nPitch;
    locked->pBits = bits;
    m_bLocked = true;
    return D3D_OK;
}

HRESULT IDirect3DSurface9::UnlockRect()
{
    if (!m_bLocked) return D3DERR_INVALIDCALL;
    m_bLocked = false;
    return D3D_OK;
}

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* desc)
{
    if (!desc) return D3DERR_INVALIDCALL;
    plat::FillDesc(*m_Store, m_Pool, m_dwUsage, D3DRTYPE_SURFACE, desc);
    return D3D_OK;
}

IDirect3DTexture9::IDirect3DTexture9(std::shared_ptr<plat::cD3DDeviceState> device, std::shared_ptr<cPixelStore> store,
                                     D3DPOOL pool, DWORD usage)
    : m_Device(std::move(device)), m_lpLevel0(new IDirect3DSurface9(std::move(store), pool, usage))
{
    // The destructor undoes both counts using the level surface's pool, so pool must not change
    // after construction.
    if (pool == D3DPOOL_DEFAULT) ++m_Device->nDefaultPoolTextures;
    // Managed textures count toward video memory as well as default-pool ones.
    if (pool != D3DPOOL_SYSTEMMEM) m_Device->videoBytes += m_lpLevel0->m_Store->bytes.size();
}

IDirect3DTexture9::~IDirect3DTexture9()
{
    if (m_lpLevel0->m_Pool == D3DPOOL_DEFAULT) --m_Device->nDefaultPoolTextures;
    if (m_lpLevel0->m_Pool != D3DPOOL_SYSTEMMEM) m_Device->videoBytes -= m_lpLevel0->m_Store->bytes.size();
    m_lpLevel0->Release();
}

HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
    // Only level 0 exists; the caller receives its own reference and must Release it.
    if (level != 0 || !surface) return D3DERR_INVALIDCALL;
    m_lpLevel0->AddRef();
    *surface = m_lpLevel0;
    return D3D_OK;
}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    if (level != 0 || !desc) return D3DERR_INVALIDCALL;
    plat::FillDesc(*m_lpLevel0->m_Store, m_lpLevel0->m_Pool, m_lpLevel0->m_dwUsage, D3DRTYPE_TEXTURE, desc);
    return D3D_OK;
}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (level != 0) return D3DERR_INVALIDCALL;
    return m_lpLevel0->LockRect(locked, rect, flags);
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level)
{
    if (level != 0) return D3DERR_INVALIDCALL;
    return m_lpLevel0->UnlockRect();
}

// --- buffers --------------------------------------------------------------------------

namespace {
HRESULT LockBytes(std::vector<BYTE>& bytes, UINT offset, UINT size, void** data)
{
    // Written as a subtraction so offset plus size cannot overflow. Size 0 locks from offset to
    // the end. Example: 100 bytes, offset 90, size 20 fails because 20 exceeds the 10 left.
    if (!data || offset > bytes.size() || (size != 0 && size > bytes.size() - offset)) return D3DERR_INVALIDCALL;
    *data = bytes.data() + offset;
    return D3D_OK;
}
}  // namespace

HRESULT IDirect3DVertexBuffer9::Lock(UINT offset, UINT size, void** data, DWORD)
{
    return LockBytes(m_Bytes, offset, size, data);
}
// Locks are not tracked, so unlocking never fails.
HRESULT IDirect3DVertexBuffer9::Unlock() { return D3D_OK; }
HRESULT IDirect3DIndexBuffer9::Lock(UINT offset, UINT size, void** data, DWORD)
{
    return LockBytes(m_Bytes, offset, size, data);
}
HRESULT IDirect3DIndexBuffer9::Unlock() { return D3D_OK; }

// --- the device -----------------------------------------------------------------------

IDirect3DDevice9::IDirect3DDevice9(const D3DPRESENT_PARAMETERS& params) : m_State(std::make_shared<plat::cD3DDeviceState>())
{
    m_State->params = params;
    // Sizes must be resolved before MakeBackBuffer uses them.
    plat::ResolveBackBufferSize(m_State->params);
    plat::SetDefaultStates(*m_State);
    plat::MakeBackBuffer(*m_State);
    // Any interval other than immediate turns vertical sync on.
    plat::SetPresentVSync(params.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE);
    plat::SetPresentFullScreen(!params.Windowed);
}

IDirect3DDevice9::~IDirect3DDevice9()
{
    auto& s = *m_State;
    // Unbinding drops the references taken by the Set calls; the back buffer's own reference goes
    // separately below.
    plat::Assign<IDirect3DSurface9>(s.lpRenderTarget, nullptr);
    plat::Assign<IDirect3DTexture9>(s.lpTexture, nullptr);
    plat::Assign<IDirect3DVertexBuffer9>(s.lpStream, nullptr);
    plat::Assign<IDirect3DIndexBuffer9>(s.lpIndices, nullptr);
    if (s.lpBackBuffer) s.lpBackBuffer->Release();
    s.lpBackBuffer = nullptr;
    // Only a full-screen device changed the presenter's mode, so only it switches it back.
    if (!s.params.Windowed) plat::SetPresentFullScreen(false);
}

HRESULT IDirect3DDevice9::TestCooperativeLevel()
{
    // Held because the lost flags can be set from another thread by the test hooks.
    std::lock_guard lock(plat::s_DeviceLock);
    if (!m_State->bLost) return D3D_OK;
    return m_State->bResettable ? D3DERR_DEVICENOTRESET : D3DERR_DEVICELOST;
}

HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* params)
{
    auto& s = *m_State;
    if (!params || plat::DeviceCallFails("IDirect3DDevice9::Reset")) return D3DERR_INVALIDCALL;
    {
        std::lock_guard lock(plat::s_DeviceLock);
        // A loss marked not resettable keeps failing here until AllowD3DDeviceReset.
        if (s.bLost && !s.bResettable) return D3DERR_DEVICELOST;
    }
    // As on Windows, every default-pool resource and every reference to the back buffer must
    // be released first.
    const ULONG ownRefs = 1 + (s.lpRenderTarget == s.lpBackBuffer ? 1 : 0);
    // Example: with the back buffer bound as target and no other holder, RefCount is 2 and ownRefs
    // is 2; one outstanding GetBackBuffer reference makes it 3 and Reset fails.
    if (s.nDefaultPoolTextures > 0 || plat::RefCount(s.lpBackBuffer) > ownRefs) return D3DERR_INVALIDCALL;
    plat::Assign<IDirect3DSurface9>(s.lpRenderTarget, nullptr);
    s.lpBackBuffer->Release();
    // Order matters: the old back buffer is unbound and released before the new parameters make
    // its replacement, which becomes the render target again.
    s.params = *params;
    plat::ResolveBackBufferSize(s.params);
    plat::MakeBackBuffer(s);
    plat::SetDefaultStates(s);
    // The texture is unbound and states return to defaults; the stream, indices and FVF stay
    // bound.
    plat::Assign<IDirect3DTexture9>(s.lpTexture, nullptr);
    // A reset also ends any open scene.
    s.bInScene = false;
    std::lock_guard lock(plat::s_DeviceLock);
    s.bLost = false;
    s.bResettable = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Present(const RECT*, const RECT*, HWND, const void*)
{
    auto& s = *m_State;
    {
        std::lock_guard lock(plat::s_DeviceLock);
        // Loss is reported before the in-scene check, so a lost device answers DEVICELOST even
        // inside a scene.
        if (s.bLost) return D3DERR_DEVICELOST;
    }
    if (s.bInScene || plat::DeviceCallFails("IDirect3DDevice9::Present")) return D3DERR_INVALIDCALL;
    const cPixelStore& back = *s.lpBackBuffer->m_Store;
    // Shows the back buffer, whatever render target is currently bound.
    plat::PresentFrame(back.bytes.data(), back.nWidth, back.nHeight, back.nPitch, back.format);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9** surface)
{
    // Only swap chain 0 with one back buffer; the caller gets a reference to release.
    if (swapChain != 0 || index != 0 || !surface) return D3DERR_INVALIDCALL;
    m_State->lpBackBuffer->AddRef();
    *surface = m_State->lpBackBuffer;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DTexture9** texture, HANDLE*)
{
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    D3DCAPS9 caps;
    {
        std::lock_guard lock(plat::s_DeviceLock);
        // Copied under the lock so a concurrent SetD3DCaps cannot change caps between the checks
        // below.
        caps = plat::s_Caps;
    }
    // Levels 0 and 1 both give a single level. Render-target textures must be in the default pool.
    if (width == 0 || height == 0 || width > caps.MaxTextureWidth || height > caps.MaxTextureHeight || levels > 1 ||
        !plat::SupportedSurfaceFormat(format) || ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT))
        return D3DERR_INVALIDCALL;
    if (plat::DeviceCallFails("IDirect3DDevice9::CreateTexture")) return D3DERR_INVALIDCALL;
    // Default-pool and managed textures live in video memory.
    if (pool != D3DPOOL_SYSTEMMEM && plat::DeviceCallFails("IDirect3DDevice9::CreateTexture.OutOfVideoMemory"))
        return D3DERR_OUTOFVIDEOMEMORY;
    // The store is made before the limit check so its actual byte size is what gets counted.
    auto store = std::make_shared<cPixelStore>(static_cast<int>(width), static_cast<int>(height), format);
    if (pool != D3DPOOL_SYSTEMMEM) {
        std::lock_guard lock(plat::s_DeviceLock);
        // Example: limit 1,000,000, 900,000 bytes in use and a 200,000-byte store gives 1,100,000,
        // so the call fails and the store is freed.
        if (plat::s_DeviceVideoMemoryLimit != 0 && m_State->videoBytes + store->bytes.size() > plat::s_DeviceVideoMemoryLimit)
            return D3DERR_OUTOFVIDEOMEMORY;
    }
    *texture = new IDirect3DTexture9(m_State, std::move(store), pool, usage);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT length, DWORD, DWORD, D3DPOOL, IDirect3DVertexBuffer9** buffer, HANDLE*)
{
    if (!buffer || length == 0) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    // The pool is ignored; buffers always live in ordinary memory.
    if (plat::DeviceCallFails("IDirect3DDevice9::CreateVertexBuffer")) return D3DERR_OUTOFVIDEOMEMORY;
    *buffer = new IDirect3DVertexBuffer9(length);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateIndexBuffer(UINT length, DWORD, D3DFORMAT format, D3DPOOL, IDirect3DIndexBuffer9** buffer,
                                            HANDLE*)
{
    // Only 16-bit indices, matching the two-byte reads in DrawIndexedPrimitive.
    if (!buffer || length == 0 || format != D3DFMT_INDEX16) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (plat::DeviceCallFails("IDirect3DDevice9::CreateIndexBuffer")) return D3DERR_OUTOFVIDEOMEMORY;
    *buffer = new IDirect3DIndexBuffer9(length);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                      IDirect3DSurface9** surface, HANDLE*)
{
    if (!surface || width == 0 || height == 0 || !plat::SupportedSurfaceFormat(format)) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // Usage 0, so these surfaces can never be bound by SetRenderTarget.
    if (plat::DeviceCallFails("IDirect3DDevice9::CreateOffscreenPlainSurface")) return D3DERR_INVALIDCALL;
    *surface = new IDirect3DSurface9(std::make_shared<cPixelStore>(static_cast<int>(width), static_cast<int>(height), format),
                                     pool, 0);
    return D3D_OK;
}

namespace {
// Pitch is not compared, only width, height and format.
bool SameShape(const cPixelStore& a, const cPixelStore& b)
{
    return a.nWidth == b.nWidth && a.nHeight == b.nHeight && a.format == b.format;
}
}  // namespace

HRESULT IDirect3DDevice9::UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                        const POINT* destPoint)
{
    // Only whole-surface copies: any source rectangle or destination point fails.
    if (!source || !dest || sourceRect || destPoint || source->m_bLocked || dest->m_bLocked ||
        !SameShape(*source->m_Store, *dest->m_Store) || plat::DeviceCallFails("IDirect3DDevice9::UpdateSurface"))
        return D3DERR_INVALIDCALL;
    // Surfaces that already share a store need no copy and no new generation.
    if (source->m_Store != dest->m_Store) {
        dest->m_Store->bytes = source->m_Store->bytes;
        ++dest->m_Store->nGeneration;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest)
{
    // After this, dest and the render target share one store, so writes through either are seen by
    // the other.
    if (!renderTarget || !dest || dest->m_bLocked || !SameShape(*renderTarget->m_Store, *dest->m_Store) ||
        plat::DeviceCallFails("IDirect3DDevice9::GetRenderTargetData"))
        return D3DERR_INVALIDCALL;
    // The system copy takes the render target's pixels as its own from now on.
    dest->m_Store = renderTarget->m_Store;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderTarget(DWORD index, IDirect3DSurface9* target)
{
    // Only surfaces made with D3DUSAGE_RENDERTARGET qualify: the back buffer and levels of
    // render-target textures.
    if (index != 0 || !target || !(target->m_dwUsage & D3DUSAGE_RENDERTARGET) ||
        plat::DeviceCallFails("IDirect3DDevice9::SetRenderTarget"))
        return D3DERR_INVALIDCALL;
    plat::Assign(m_State->lpRenderTarget, target);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTarget(DWORD index, IDirect3DSurface9** target)
{
    if (!target) return D3DERR_INVALIDCALL;
    *target = index == 0 ? m_State->lpRenderTarget : nullptr;
    if (!*target) return D3DERR_NOTAVAILABLE;
    (*target)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene()
{
    // Scenes do not nest; a second BeginScene fails.
    if (m_State->bInScene || plat::DeviceCallFails("IDirect3DDevice9::BeginScene")) return D3DERR_INVALIDCALL;
    m_State->bInScene = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene()
{
    if (!m_State->bInScene) return D3DERR_INVALIDCALL;
    m_State->bInScene = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float, DWORD)
{
    auto& s = *m_State;
    // Argument checks come first; a lost device then accepts the call and draws nothing.
    if (!s.lpRenderTarget || (count > 0 && !rects)) return D3DERR_INVALIDCALL;
    // Depth and stencil clearing are ignored; without D3DCLEAR_TARGET nothing is written.
    if (s.bLost || !(flags & D3DCLEAR_TARGET)) return D3D_OK;
    cPixelStore& target = *s.lpRenderTarget->m_Store;
    const std::uint32_t pixel = plat::PackFromArgb(target.format, color);
    // Count 0 clears the whole target through this one rectangle.
    const D3DRECT whole{0, 0, target.nWidth, target.nHeight};
    const DWORD n = count == 0 ? 1 : count;
    for (DWORD i = 0; i < n; ++i) {
        const D3DRECT& r = count == 0 ? whole : rects[i];
        // Each rectangle is clipped to the target. Example: (-10, 5, 50, 900) on 640x480 fills x 0
        // to 50, y 5 to 480; empty results are skipped.
        const int x0 = std::max<LONG>(r.x1, 0), y0 = std::max<LONG>(r.y1, 0);
        const int x1 = std::min<LONG>(r.x2, target.nWidth), y1 = std::min<LONG>(r.y2, target.nHeight);
        if (x0 < x1 && y0 < y1) target.Fill(x0, y0, x1, y1, pixel);
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // The bounds match the size of renderStates, so any state type outside it is rejected.
    if (state < 0 || state >= 256) return D3DERR_INVALIDCALL;
    m_State->renderStates[state] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (type < 0 || type >= 32) return D3DERR_INVALIDCALL;
    // Type is bounds-checked even for later stages, whose values are dropped.
    if (stage == 0) m_State->stageStates[type] = value;  // later stages are not drawn with
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD, D3DSAMPLERSTATETYPE, DWORD)
{
    return D3D_OK;  // sampling is always point sampling with wrap addressing
}

HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DTexture9* texture)
{
    // Other stages are accepted and ignored, like their stage states.
    if (stage == 0) plat::Assign(m_State->lpTexture, texture);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    if (stream != 0) return D3DERR_INVALIDCALL;
    plat::Assign(m_State->lpStream, buffer);
    // Offset and stride are stored as given; Drawable later requires stride 28.
    m_State->nStreamOffset = offset;
    m_State->nStreamStride = stride;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* indices)
{
    plat::Assign(m_State->lpIndices, indices);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetFVF(DWORD fvf)
{
    m_State->dwFvf = fvf;
    return D3D_OK;
}

namespace {

// Callers have already checked that a render target is bound.
plat::cRasterState RasterState(const plat::cD3DDeviceState& s)
{
    plat::cRasterState r;
    r.target = s.lpRenderTarget->m_Store.get();
    r.texture = s.lpTexture ? s.lpTexture->m_lpLevel0->m_Store.get() : nullptr;
    r.colorOp = s.stageStates[D3DTSS_COLOROP];
    r.colorArg1 = s.stageStates[D3DTSS_COLORARG1];
    r.colorArg2 = s.stageStates[D3DTSS_COLORARG2];
    r.alphaOp = s.stageStates[D3DTSS_ALPHAOP];
    r.alphaArg1 = s.stageStates[D3DTSS_ALPHAARG1];
    r.alphaArg2 = s.stageStates[D3DTSS_ALPHAARG2];
    r.textureFactor = s.renderStates[D3DRS_TEXTUREFACTOR];
    r.blend = s.renderStates[D3DRS_ALPHABLENDENABLE] != 0;
    r.srcBlend = s.renderStates[D3DRS_SRCBLEND];
    r.destBlend = s.renderStates[D3DRS_DESTBLEND];
    // A texture that the stage's operations do not take is not read: its pixels may never be
    // made at all (a fill drawn with the work surface bound), nor copied when it is the target.
    if (r.texture && !plat::StageReadsTexture(r)) r.texture = nullptr;
    return r;
}

// Pre-transformed position (four floats), a diffuse colour and one two-float texture coordinate:
// 28 bytes, the stride Drawable requires.
constexpr DWORD kVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Only these two primitive types with this vertex layout are drawn; everything else fails.
bool Drawable(const plat::cD3DDeviceState& s, D3DPRIMITIVETYPE type)
{
    return s.bInScene && s.lpRenderTarget && s.lpStream && s.dwFvf == kVertexFvf && s.nStreamStride == 28 &&
           (type == D3DPT_TRIANGLESTRIP || type == D3DPT_TRIANGLELIST);
}

bool FetchVertex(const plat::cD3DDeviceState& s, std::int64_t index, plat::cD3DVertex& out)
{
    // Computed in 64 bits so large indices cannot wrap. Example: offset 0, index 3 reads bytes 84
    // to 111 and needs at least 112 bytes.
    const std::int64_t at = s.nStreamOffset + index * 28;
    // A negative index, possible from a negative baseVertex, is rejected.
    if (index < 0 || at + 28 > static_cast<std::int64_t>(s.lpStream->m_Bytes.size())) return false;
    std::memcpy(&out, s.lpStream->m_Bytes.data() + at, 28);
    return true;
}

// The vertices of one draw; the four of a quad stay off the heap.
class cVertexList {
public:
    // Example: a strip of two triangles needs 4 vertices and uses m_Local; a list of two needs 6
    // and uses m_Heap.
    explicit cVertexList(std::size_t count) : m_nCount(count)
    {
        if (count > 4) m_Heap.resize(count);
    }
    std::size_t size() const { return m_nCount; }
    plat::cD3DVertex* data() { return m_nCount > 4 ? m_Heap.data() : m_Local; }
    const plat::cD3DVertex* data() const { return m_nCount > 4 ? m_Heap.data() : m_Local; }
    plat::cD3DVertex& operator[](std::size_t i) { return data()[i]; }
    const plat::cD3DVertex& operator[](std::size_t i) const { return data()[i]; }

private:
    std::size_t m_nCount;
    plat::cD3DVertex m_Local[4];
    std::vector<plat::cD3DVertex> m_Heap;
};

void Draw(const plat::cD3DDeviceState& s, D3DPRIMITIVETYPE type, const cVertexList& v)
{
    plat::cRasterState raster = RasterState(s);
    // A render target drawn with its own texture samples the picture as it was before the
    // draw, never pixels the draw has written already.
    if (raster.texture && raster.texture == raster.target) {
        // The drawing thread's copy, kept between draws so that its memory is not taken anew.
        static thread_local std::unique_ptr<plat::cPixelStore> before;
        const plat::cPixelStore& target = *raster.target;
        // The copy is remade only when pitch or height change; otherwise only width, format and
        // bytes are refreshed.
        if (!before || before->nPitch != target.nPitch || before->nHeight != target.nHeight)
            before = std::make_unique<plat::cPixelStore>(target.nWidth, target.nHeight, target.format);
        before->nWidth = target.nWidth;
        before->format = target.format;
        before->bytes = target.bytes;
        // The copy's generation changes each draw, since its bytes may differ from the last one.
        ++before->nGeneration;
        raster.texture = before.get();
    }
    if (type == D3DPT_TRIANGLESTRIP) {
        plat::DrawTriangleStrip(raster, v.data(), static_cast<int>(v.size()));
    } else {
        // VertexCount always gives a multiple of 3 for lists, so every vertex is used.
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) plat::DrawTriangle(raster, v[i], v[i + 1], v[i + 2]);
    }
}

std::size_t VertexCount(D3DPRIMITIVETYPE type, UINT primitives)
{
    // Example: 2 primitives need 4 vertices as a strip and 6 as a list.
    return type == D3DPT_TRIANGLESTRIP ? primitives + 2 : primitives * 3;
}

}  // namespace

HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    auto& s = *m_State;
    if (!Drawable(s, type)) return D3DERR_INVALIDCALL;
    // Setup is checked before loss, so a wrong setup still fails on a lost device, and a lost one
    // then draws nothing.
    if (s.bLost || primitiveCount == 0) return D3D_OK;
    cVertexList vertices(VertexCount(type, primitiveCount));
    // Every vertex is fetched before drawing, so one out of range fails the whole call with
    // nothing drawn.
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (!FetchVertex(s, startVertex + static_cast<std::int64_t>(i), vertices[i])) return D3DERR_INVALIDCALL;
    Draw(s, type, vertices);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int baseVertex, UINT, UINT, UINT startIndex,
                                               UINT primitiveCount)
{
    auto& s = *m_State;
    if (!Drawable(s, type) || !s.lpIndices) return D3DERR_INVALIDCALL;
    if (s.bLost || primitiveCount == 0) return D3D_OK;
    cVertexList vertices(VertexCount(type, primitiveCount));
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // The minimum index and vertex count arguments are ignored; indices are read straight from
        // the buffer.
        const std::size_t at = (startIndex + i) * 2;
        if (at + 2 > s.lpIndices->m_Bytes.size()) return D3DERR_INVALIDCALL;
        // Little-endian: bytes 0x34 then 0x12 give index 0x1234, to which baseVertex is added.
        const std::int64_t index = s.lpIndices->m_Bytes[at] | s.lpIndices->m_Bytes[at + 1] << 8;
        if (!FetchVertex(s, baseVertex + index, vertices[i])) return D3DERR_INVALIDCALL;
    }
    Draw(s, type, vertices);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawPlainRectangles(const plat::cPlainRectangle* rects, UINT n, D3DCOLOR diffuse)
{
    auto& s = *m_State;
    if (!s.bInScene || !s.lpRenderTarget || (n > 0 && !rects)) return D3DERR_INVALIDCALL;
    if (s.bLost || n == 0) return D3D_OK;
    // The rasteriser's false result becomes D3DERR_INVALIDCALL.
    return plat::DrawPlainRectangles(RasterState(s), diffuse, rects, n) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice9::SetDialogBoxMode(BOOL)
{
    // Succeeds unless DeviceCallFails reports a failure for this call.
    return plat::DeviceCallFails("IDirect3DDevice9::SetDialogBoxMode") ? D3DERR_INVALIDCALL : D3D_OK;
}

// --- the Direct3D object --------------------------------------------------------------

HRESULT IDirect3D9::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps)
{
    if (adapter != 0 || type != D3DDEVTYPE_HAL || !caps || plat::DeviceCallFails("IDirect3D9::GetDeviceCaps"))
        return D3DERR_INVALIDCALL;
    // Copied under the lock so a concurrent SetD3DCaps is never seen half written.
    std::lock_guard lock(plat::s_DeviceLock);
    *caps = plat::s_Caps;
    return D3D_OK;
}

HRESULT IDirect3D9::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT, DWORD, D3DRESOURCETYPE, D3DFORMAT checkFormat)
{
    if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
    // Only the format being checked decides the answer; adapter format, usage and resource type
    // are ignored.
    return plat::SupportedSurfaceFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND, DWORD behaviorFlags, D3DPRESENT_PARAMETERS* params,
                                 IDirect3DDevice9** device)
{
    // The output is cleared first, so every later failure leaves it null.
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != 0 || type != D3DDEVTYPE_HAL || !params) return D3DERR_INVALIDCALL;
    const bool hardware = behaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING;
    // The vertex processing flag only selects which failure hook is asked.
    if (plat::DeviceCallFails(hardware ? "IDirect3D9::CreateDevice.Hardware" : "IDirect3D9::CreateDevice.Software"))
        return D3DERR_NOTAVAILABLE;
    const D3DFORMAT f = params->BackBufferFormat;
    if (f != D3DFMT_X8R8G8B8 && f != D3DFMT_A8R8G8B8 && f != D3DFMT_R5G6B5 && f != D3DFMT_A1R5G5B5 && f != D3DFMT_X1R5G5B5)
        return D3DERR_NOTAVAILABLE;
    auto* created = new IDirect3DDevice9(*params);
    {
        std::lock_guard lock(plat::s_DeviceLock);
        // Registered for the test hooks, replacing any earlier device.
        plat::s_LiveDevice = created->m_State;
    }
    *device = created;
    return D3D_OK;
}

IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
    // A mismatched SDK version gives null rather than an object.
    if (sdkVersion != D3D_SDK_VERSION || plat::DeviceCallFails("Direct3DCreate9")) return nullptr;
    return new IDirect3D9();
}
