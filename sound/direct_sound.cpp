#include "sound/direct_sound.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "platform/os/file_errors.h"
#include "platform/os/files.h"
#include "platform/os/lookup_batch.h"
#include "shell/game_requests.h"
#include "shell/log.h"

namespace {

// The DirectSound state: the device object (null while sound is not initialised), the window
// given to DS_Init, the primary buffer and the tables last given to DS_LoadSoundTable.
struct DIRECTSOUNDSTATE {
    std::unique_ptr<IDirectSound> lpDS;
    HWND hWnd = nullptr;
    std::unique_ptr<IDirectSoundBuffer> lpPrimary;
    cSafeVector<DSSOUNDDATA>* lpSoundTable = nullptr;
    cSafeVector<DSSOUNDFILE>* lpFileTable = nullptr;
};

DIRECTSOUNDSTATE g_DirectSound;

// While a table loads, the report lines about its files are gathered and written in blocks of
// 64 KB and at its end: a table naming thousands of missing files would otherwise open the
// report file for each of them.
class cReportBatch {
public:
    cReportBatch()
    {
        m_Lines.reserve(kFlushBytes + 1024);
        s_lpLines = &m_Lines;
    }
    ~cReportBatch()
    {
        s_lpLines = nullptr;
        if (!m_Lines.empty()) ReportAppendRaw(m_Lines);
    }
    cReportBatch(const cReportBatch&) = delete;
    cReportBatch& operator=(const cReportBatch&) = delete;

    // The line "file : why", into the batch when one is open.
    static void Report(const char* file, const char* why)
    {
        if (!s_lpLines) {
            ReportLog("%s : %s", file, why);
            return;
        }
        *s_lpLines += file;
        *s_lpLines += " : ";
        *s_lpLines += why;
        *s_lpLines += '\n';
        // Written a block at a time: a string growing to megabytes would be copied and faulted
        // in anew at each doubling.
        if (s_lpLines->size() >= kFlushBytes) {
            ReportAppendRaw(*s_lpLines);
            s_lpLines->clear();
        }
    }

private:
    static constexpr std::size_t kFlushBytes = std::size_t{64} << 10;
    std::string m_Lines;
    static inline thread_local std::string* s_lpLines = nullptr;
};

IDirectSoundBuffer* CopyBuffer(DSSOUNDDATA& sound, int copy)
{
    if (copy < 0 || static_cast<std::size_t>(copy) >= sound.lpBuffers.size()) return nullptr;
    return sound.lpBuffers[static_cast<std::size_t>(copy)].get();
}

}  // namespace

int DS_VolumeOfLevel(int level) { return kSoundVolumeTable[std::clamp(level, 0, 10)]; }

bool DS_Init(HWND hWnd, int samplesPerSecond, int bitsPerSample, int channels)
{
    std::unique_ptr<IDirectSound> ds;
    if (FAILED(DirectSoundCreate(nullptr, &ds, nullptr))) {
        EcLogString("DIRECTSOUNDCREATE_ERR!");
        ReportLog("Sound : %s; the game runs without sound", plat::AudioDeviceError());
        return false;
    }
    if (FAILED(ds->SetCooperativeLevel(hWnd, DSSCL_PRIORITY))) {
        EcLogString("SETCOOPERATIVELEVEL_ERR!");
        return false;
    }
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
    std::unique_ptr<IDirectSoundBuffer> primary;
    if (FAILED(ds->CreateSoundBuffer(&desc, &primary, nullptr))) {
        EcLogString("CREATESOUNDBUFFER_ERR!");
        return false;
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = static_cast<DWORD>(samplesPerSecond);
    format.wBitsPerSample = static_cast<WORD>(bitsPerSample);
    format.nBlockAlign = static_cast<WORD>(bitsPerSample / 8 * channels);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    primary->SetFormat(&format);
    // A second DS_Init lets go of the sounds made on the first device.
    DS_UnInit();
    g_DirectSound.lpDS = std::move(ds);
    g_DirectSound.lpPrimary = std::move(primary);
    g_DirectSound.hWnd = hWnd;
    g_DirectSound.lpSoundTable = nullptr;
    g_DirectSound.lpFileTable = nullptr;
    return true;
}

void DS_UnInit()
{
    if (!g_DirectSound.lpDS) return;
    if (g_DirectSound.lpSoundTable) {
        for (DSSOUNDDATA& sound : *g_DirectSound.lpSoundTable) DS_ReleaseSound(sound);
    }
    g_DirectSound.lpPrimary.reset();
    g_DirectSound.lpDS.reset();  // the device closes once no BGM voice holds it either
    g_DirectSound.lpSoundTable = nullptr;
    g_DirectSound.lpFileTable = nullptr;
}

bool DS_LoadWave(const char* file, DSWAVEDATA& wave)
{
    plat::cWaveData read;
    // The thread's own: a table naming thousands of missing files reads each of them.
    thread_local std::string why;
    if (!plat::ReadWaveFile(file, read, &why)) {
        // A file that is there but cannot be played may be named by several entries, in names
        // that differ in letter case: it is said once a run. (A missing file is said once a
        // name, without the cost of finding it.)
        if (plat::LastFileError() == 0 && !FirstInReport(plat::NativePath(file) + " : " + why)) return false;
        // The error-check log is off in normal play: the report says why the sound is absent.
        cReportBatch::Report(file, why.c_str());
        return false;
    }
    if (read.declaredBytes != 0) {
        // A file cut short plays what it holds; the maker learns that the rest is missing, once
        // a run whatever names its entries give it.
        why = "cut short: its data chunk holds " + std::to_string(read.samples.size()) + " of " +
              std::to_string(read.declaredBytes) + " bytes; what is there is played";
        if (FirstInReport(plat::NativePath(file) + " : " + why)) cReportBatch::Report(file, why.c_str());
    }
    wave.wfx = read.format;
    wave.data = std::move(read.samples);
    return true;
}

void DS_FreeWave(DSWAVEDATA& wave) { std::vector<BYTE>().swap(wave.data); }

namespace {

// Why the last buffer made from a file on this thread could not be made: the entries of the
// table that name the same file write its error-check line again.
enum BUFFERFAILURE : std::uint8_t { BUFFER_MADE, BUFFER_NOT_READ, BUFFER_NOT_CREATED };
thread_local BUFFERFAILURE t_nBufferFailure = BUFFER_MADE;

void LogBufferFailure(BUFFERFAILURE failure, const char* file)
{
    t_nBufferFailure = failure;
    if (failure == BUFFER_NOT_READ) EcLogF("%s読み込み失敗！", file);
    if (failure == BUFFER_NOT_CREATED) EcLogF("%s生成失敗！", file);
}

}  // namespace

bool DS_CreateBufferFromFile(std::unique_ptr<IDirectSoundBuffer>& buffer, const char* file)
{
    if (!g_DirectSound.lpDS) return true;
    DSWAVEDATA wave;
    if (!DS_LoadWave(file, wave)) {
        LogBufferFailure(BUFFER_NOT_READ, file);
        return false;
    }
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                   DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = static_cast<DWORD>(wave.data.size());
    desc.lpwfxFormat = &wave.wfx;
    std::unique_ptr<IDirectSoundBuffer> made;
    if (FAILED(g_DirectSound.lpDS->CreateSoundBuffer(&desc, &made, nullptr))) {
        LogBufferFailure(BUFFER_NOT_CREATED, file);
        cReportBatch::Report(file, "the sound buffer could not be made");
        return false;
    }
    void* bytes = nullptr;
    DWORD size = 0;
    if (!FAILED(made->Lock(0, 0, &bytes, &size, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) {
        std::copy_n(wave.data.data(), std::min<std::size_t>(size, wave.data.size()), static_cast<BYTE*>(bytes));
        made->Unlock(bytes, size, nullptr, 0);
    }
    DS_FreeWave(wave);
    buffer = std::move(made);
    return true;
}

bool DS_DuplicateBuffer(std::unique_ptr<IDirectSoundBuffer>& buffer, IDirectSoundBuffer* source)
{
    if (!g_DirectSound.lpDS) return true;
    return !FAILED(g_DirectSound.lpDS->DuplicateSoundBuffer(source, &buffer));
}

namespace {

// Loads an entry's buffers: the first from the file, or, given `samples` (the first buffer of
// an entry that read the same file), a duplicate of that one sharing its samples; the other
// copies duplicate the first. Each buffer keeps its own position, volume and play state.
bool LoadSound(DSSOUNDDATA& sound, const char* file, int copies, int volume, IDirectSoundBuffer* samples)
{
    DS_ReleaseSound(sound);
    sound = DSSOUNDDATA{};
    if (!file) file = "";
    // An entry asking for no copy still gets its one buffer.
    const int wanted = std::max(copies, 1);
    sound.lpBuffers.resize(static_cast<std::size_t>(wanted));
    if (samples) {
        if (!DS_DuplicateBuffer(sound.lpBuffers[0], samples)) {
            EcLogF("%sのメモリ共用バッファの生成失敗！", file);
            return false;
        }
    } else if (!DS_CreateBufferFromFile(sound.lpBuffers[0], file)) {
        return false;
    }
    bool ok = true;
    int made = 1;
    for (; made < wanted; ++made) {
        if (!DS_DuplicateBuffer(sound.lpBuffers[static_cast<std::size_t>(made)], sound.lpBuffers[0].get())) {
            EcLogF("%sのメモリ共用バッファの生成失敗！", file);
            ok = false;
            break;
        }
    }
    // The copies played in turn are the buffers that exist.
    {
        plat::cAudioLock lock(g_DirectSound.lpDS->Device());
        sound.nCopies = made;
        sound.nNextCopy = 0;
    }
    // A duplicate starts at the volume of the buffer it was made from: an entry sharing
    // another's samples takes its own.
    if (volume != 0 || samples) {
        for (int j = 0; j < made; ++j) DS_SetVolume(sound, j, volume, 0);
    }
    return ok;
}

}  // namespace

bool DS_LoadSound(DSSOUNDDATA& sound, const char* file, int copies, int volume)
{
    if (!g_DirectSound.lpDS) return true;
    return LoadSound(sound, file, copies, volume, nullptr);
}

void DS_ReleaseSound(DSSOUNDDATA& sound)
{
    if (sound.lpBuffers.empty()) return;
    // Duplicates first, then the buffer that made the samples, as the buffers' clear does.
    sound.lpBuffers.clear();
    // The count changes only on the thread that loads and releases the table (DS_Play reads it,
    // and leaves the next copy alone while it is 0): an entry whose file could not be read, a
    // missing file's, takes no lock.
    if (g_DirectSound.lpDS && sound.nCopies != 0) {
        plat::cAudioLock lock(g_DirectSound.lpDS->Device());
        sound.nCopies = 0;
        sound.nNextCopy = 0;
    }
}

namespace {

// The first entry of the file table naming each file, by the name as written (a case fold would
// merge the trail bytes of different double-byte characters): open addressing over the table's
// own names, in one block, where a map would allocate a node for each entry.
class cFirstNaming {
public:
    cFirstNaming(const cSafeVector<DSSOUNDFILE>& files, std::size_t entries) : m_Files(files), m_nEntries(entries)
    {
        std::size_t slots = 16;
        while (slots < entries + entries / 2) slots *= 2;
        m_Slots.assign(slots, 0);
    }

    // The first entry naming `name`, the file of `entry`: `entry` itself when none did before.
    // Only entries of the file table are kept (an entry past its end takes a name of entry 0).
    std::size_t Of(std::string_view name, std::size_t entry)
    {
        const std::size_t mask = m_Slots.size() - 1;
        for (std::size_t slot = std::hash<std::string_view>()(name) & mask;; slot = (slot + 1) & mask) {
            std::uint32_t& held = m_Slots[slot];
            if (held == 0) {
                if (entry < m_nEntries) held = static_cast<std::uint32_t>(entry + 1);
                return entry;
            }
            if (m_Files[held - 1].strFile == name) return held - 1;
        }
    }

private:
    const cSafeVector<DSSOUNDFILE>& m_Files;
    std::size_t m_nEntries;
    std::vector<std::uint32_t> m_Slots;   // entry + 1; 0 for a free slot
};

}  // namespace

bool DS_LoadSoundTable(cSafeVector<DSSOUNDDATA>& table, cSafeVector<DSSOUNDFILE>& files, int volume)
{
    if (!g_DirectSound.lpDS) return true;
    g_DirectSound.lpSoundTable = &table;
    g_DirectSound.lpFileTable = &files;
    // Each file is read once: the entries that name it after the first share its samples, and
    // a file that could not be read is not looked for again.
    const std::size_t entries = std::min(table.size(), files.size());
    cFirstNaming firstNaming(files, entries);
    // Why the buffers of each entry that was first to name its file could not be made.
    std::vector<BUFFERFAILURE> failures(entries, BUFFER_MADE);
    cReportBatch report;
    // The table's files are looked up together: a table naming thousands of missing files
    // would otherwise read the working folder and check its sounds' folder for each of them.
    plat::cLookupBatch lookups;
    // The name of the entry being loaded, as the file functions take it; its room is kept.
    std::string name;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Past the file table's end the checked access reports the entry, as before.
        const DSSOUNDFILE& file = i < entries ? files[i] : files.At(static_cast<int>(i));
        // An entry with no file name is an unused slot, not a fault worth a report line.
        if (file.strFile.empty()) continue;
        const std::size_t first = firstNaming.Of(file.strFile, i);
        if (!table[i].lpBuffers.empty()) continue;
        const int entryVolume = volume != 0 ? volume : file.nVolume;
        name.assign(file.strFile);
        if (first == i) {
            t_nBufferFailure = BUFFER_MADE;
            DS_LoadSound(table[i], name.c_str(), file.nCopies, entryVolume);
            if (i < failures.size()) failures[i] = t_nBufferFailure;
            continue;
        }
        const DSSOUNDDATA& earlier = table[first];
        IDirectSoundBuffer* samples = earlier.lpBuffers.empty() ? nullptr : earlier.lpBuffers[0].get();
        if (samples) {
            LoadSound(table[i], name.c_str(), file.nCopies, entryVolume, samples);
        } else {
            // As a failed read leaves an entry, with its line in the error-check log; the
            // report has said once why the file is absent.
            LogBufferFailure(failures[first], name.c_str());
            DS_ReleaseSound(table[i]);
            table[i] = DSSOUNDDATA{};
            table[i].lpBuffers.resize(static_cast<std::size_t>(std::max(file.nCopies, 1)));
        }
    }
    return true;
}

void DS_Play(DSSOUNDDATA& sound, DWORD flags)
{
    if (!g_DirectSound.lpDS) return;
    // The window thread and the game thread both play sounds: the copy is chosen and advanced
    // under the device lock.
    plat::cAudioLock lock(g_DirectSound.lpDS->Device());
    if (sound.nCopies <= 0) return;
    if (sound.nNextCopy >= sound.nCopies || sound.nNextCopy < 0) sound.nNextCopy = 0;
    IDirectSoundBuffer* buffer = CopyBuffer(sound, sound.nNextCopy);
    if (++sound.nNextCopy >= sound.nCopies) sound.nNextCopy = 0;
    if (!buffer) return;
    buffer->Stop();
    buffer->SetCurrentPosition(0);
    buffer->Play(0, 0, flags);
}

int DS_SetVolume(DSSOUNDDATA& sound, int copy, int volume, int relative)
{
    if (!g_DirectSound.lpDS) return 0;
    IDirectSoundBuffer* buffer = CopyBuffer(sound, copy);
    if (!buffer) return 0;
    long long wanted = volume;
    if (relative == 1) wanted += DS_GetVolume(sound, copy);
    const LONG clamped = static_cast<LONG>(std::clamp<long long>(wanted, DSBVOLUME_MIN, DSBVOLUME_MAX));
    buffer->SetVolume(clamped);
    return static_cast<int>(clamped);
}

int DS_GetVolume(DSSOUNDDATA& sound, int copy)
{
    if (!g_DirectSound.lpDS) return 0;
    IDirectSoundBuffer* buffer = CopyBuffer(sound, copy);
    if (!buffer) return 0;
    LONG volume = 0;
    buffer->GetVolume(&volume);
    return static_cast<int>(volume);
}

void DS_PlayOnDirectionKey(int keys, int axes, int n)
{
    const int plays = ((axes & 1) && (keys & (1 | 2)) ? 1 : 0) + ((axes & 2) && (keys & (4 | 8)) ? 1 : 0);
    for (int i = 0; i < plays; ++i) {
        // Noted as a request would be, silent or not, so that the trace lists it.
        NoteSePlayed(n);
        if (g_DirectSound.lpDS && g_DirectSound.lpSoundTable) DS_Play(g_DirectSound.lpSoundTable->At(n), 0);
    }
}
