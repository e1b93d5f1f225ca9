/*
 * Implements the BGM manager. cOgg keeps one Ogg player per channel and remembers the channel that
 * plays. cMidiChannels keeps one MIDI player per channel. cBgm maps each slot to a kind and to
 * names in the two tables that Init hands it, then plays a slot through one player and silences
 * the other. Each public cBgm method holds the recursive lock, and SetSlotFile and Play return at
 * once until Init succeeds.
 */
#include "sound/bgm.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "shell/log.h"
#include "shell/path_utils.h"

char g_BgmOggNames[kBgmSlots][MAX_PATH] = {"bgm\\Title.ogg", "bgm\\WorldMap.ogg", "bgm\\Challenge.ogg",
                                           "bgm\\Option.ogg", "bgm\\Stage.ogg"};
char g_BgmMidiNames[kBgmSlots][kMidiNameSize] = {"bgm\\Title.mid", "bgm\\WorldMap.mid", "bgm\\Challenge.mid",
                                                 "bgm\\Option.mid", "bgm\\Stage.mid"};

namespace {

// snprintf cuts a longer name to N-1 characters and always ends it with a NUL; a null name leaves
// the slot empty.
template <std::size_t N>
void CopyName(char (&slot)[N], const char* name)
{
    std::snprintf(slot, N, "%s", name ? name : "");
}

// A song's file and what asked for it, as a report line names them.
std::string Named(const char* file, const char* requester)
{
    // For example, "bgm\\Stage.ogg" with "x" gives "bgm\\Stage.ogg (x)"; an empty requester gives
    // the file alone, and an empty file gives the requester alone.
    if (!requester || !*requester) return file;
    if (!*file) return requester;
    return std::string(file) + " (" + requester + ")";
}

}  // namespace

// ---- cOgg

int cOgg::Init() { return 1; }

int cOgg::CreateChannels(int n)
{
    // Releasing first makes a second call replace the players rather than add to them; a negative
    // n leaves no channels.
    Release();
    m_nChannels = n > 0 ? n : 0;
    for (int i = 0; i < m_nChannels; ++i) m_Players.push_back(std::make_unique<plat::cOggPlayer>());
    return 1;
}

int cOgg::Play(int channel, const char* path, int loop)
{
    if (!path || !*path) {
        m_strError = "no file";
        return 0;
    }
    // The current channel stops before the new one is checked, so even a failing call leaves no
    // Ogg song playing.
    Stop();
    plat::cOggPlayer* player = m_Players.At(channel).get();
    if (!player) {
        m_strError = "no channel";
        return 0;
    }
    player->PrepareLoad();
    if (!player->Load(path)) {
        m_strError = player->LastError();
        m_nCurChannel = -1;
        return 0;
    }
    // Any nonzero loop repeats forever; 0 plays once.
    player->SetLoop(loop ? plat::cOggPlayer::kLoopForever : 0);
    player->Play();
    m_nCurChannel = channel;
    return 1;
}

void cOgg::Stop()
{
    if (m_nCurChannel >= 0) {
        if (plat::cOggPlayer* player = m_Players.At(m_nCurChannel).get()) player->Stop();
    }
    m_nCurChannel = -1;
}

int cOgg::Release()
{
    m_Players.clear();  // each player stops and ends its streaming thread
    m_nChannels = 0;
    m_nCurChannel = -1;
    return 1;
}

// ---- cMidiChannels

void cMidiChannels::StopAll(int pause)
{
    for (auto& player : m_Players) {
        if (player) player->Stop(pause);
    }
}

void cMidiChannels::DeleteAll()
{
    for (auto& player : m_Players) player.reset();
}

int cMidiChannels::Play(int channel, const char* path, int loop)
{
    // Every MIDI player is stopped and destroyed first, so at most one exists after this call.
    StopAll(1);
    DeleteAll();
    char ext[MAX_PATH] = {};
    // Only a lowercase "mid" passes; SetSlotFile rewrites "MID" names to "mid" for this reason.
    if (!path || !GetExtension(ext, path) || std::strcmp(ext, "mid") != 0) return 0;
    std::unique_ptr<cMidi>& entry = m_Players.At(channel);
    entry = std::make_unique<cMidi>(path);
    // The failed player is kept until the next Play or DeleteAll destroys it.
    if (!entry->HasImage()) return 0;  // the player stays in its entry
    entry->Play(0, m_ChannelCounts.At(channel), loop);
    return 1;
}

// ---- cBgm

cBgm::~cBgm() { UnInit(); }

int cBgm::Init(int channels, char (*oggNames)[MAX_PATH], char (*midiNames)[kMidiNameSize], int slots)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // A running manager lets go of its players (and stops its song) before it starts again.
    if (m_bInit) UnInitLocked();
    m_bInit = 1;
    m_MidiChannels.m_Players.clear();
    m_MidiChannels.m_ChannelCounts.clear();
    if (!m_Vox.Init()) {
        EcLogString("m_Vox.Init失敗！");
        m_bInit = 0;
        return 0;
    }
    // SetChannelCount takes the lock again, which the recursive mutex allows.
    SetChannelCount(channels);
    m_lpOggNames = oggNames;
    m_lpMidiNames = midiNames;
    // Each slot starts as kind 0, so Play tries both of its names.
    m_SlotKind.assign(static_cast<std::size_t>(slots > 0 ? slots : 0), 0);
    return 1;
}

int cBgm::SetChannelCount(int n)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    const std::size_t count = static_cast<std::size_t>(n > 0 ? n : 0);
    m_MidiChannels.m_Players.resize(count);
    // Each entry is set to n, the total channel count.
    m_MidiChannels.m_ChannelCounts.resize(count, n);
    m_Vox.CreateChannels(n);
    m_ChannelKind.assign(count, 0);
    return 1;
}

// A slot outside the table is reported by the checked access and slot 0 is used.
int cBgm::CheckedSlot(int slot)
{
    // The cast turns a negative slot into a huge value, so this one test rejects -1 as well as a
    // slot past the end.
    if (static_cast<std::size_t>(slot) < m_SlotKind.size()) return slot;
    m_SlotKind.At(slot);
    return 0;
}

int cBgm::SetSlotFile(int slot, const char* file)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (!m_bInit) return 1;
    const int s = CheckedSlot(slot);
    // With no slots, CheckedSlot still returns 0, but there is no slot 0 to use.
    if (m_SlotKind.empty()) return 0;
    char ext[MAX_PATH] = {};
    if (!file || !GetExtension(ext, file)) {
        m_lpOggNames[s][0] = '\0';
        m_lpMidiNames[s][0] = '\0';
        m_SlotKind[static_cast<std::size_t>(s)] = 0;
        return 0;
    }
    if (std::strcmp(ext, "mid") == 0 || std::strcmp(ext, "MID") == 0) {
        char name[MAX_PATH];
        ChangeExtension(name, file, "mid");
        CopyName(m_lpMidiNames[s], name);
        m_SlotKind[static_cast<std::size_t>(s)] = 2;
    } else if (std::strcmp(ext, "ogg") == 0 || std::strcmp(ext, "OGG") == 0) {
        CopyName(m_lpOggNames[s], file);
        m_SlotKind[static_cast<std::size_t>(s)] = 1;
    } else {
        CopyName(m_lpOggNames[s], file);
        CopyName(m_lpMidiNames[s], file);
        m_SlotKind[static_cast<std::size_t>(s)] = 0;
        return 0;
    }
    return 1;
}

int cBgm::Play(int channel, int slot, int loop, int midiStopMode, int force, const char* requester)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (!m_bInit) return 0;
    // Asking again for the current slot does nothing unless force is set. Because a failure sets
    // m_nCurSlot to -1, a failed slot is always tried again.
    if (slot == m_nCurSlot && !force) return 1;
    // The slot is stored as asked, even an out-of-range slot that plays as slot 0.
    m_nCurSlot = slot;
    const int s = CheckedSlot(slot);
    if (m_SlotKind.empty()) return 0;
    const int kind = m_SlotKind[static_cast<std::size_t>(s)];
    const char* oggName = m_lpOggNames[s];
    const char* midiName = m_lpMidiNames[s];
    // Kind 0 tries Ogg first and falls back to MIDI. Only kind 0 passes midiStopMode to StopAll;
    // kind 1 passes 0.
    if ((kind == 0 || kind == 1) && m_Vox.Play(channel, oggName, loop)) {
        m_ChannelKind.At(channel) = 1;
        m_MidiChannels.StopAll(kind == 0 ? midiStopMode : 0);
        return 1;
    }
    if ((kind == 0 || kind == 2) && m_MidiChannels.Play(channel, midiName, loop)) {
        m_ChannelKind.At(channel) = 2;
        m_Vox.Stop();
        return 1;
    }
    // Neither player could take the file: silence, and the next request for the slot tries again.
    if (!*oggName && !*midiName) {
        ReportLog("BGM %s : no file name", Named("", requester).c_str());
    } else {
        if (kind != 2) ReportLog("BGM %s : %s", Named(oggName, requester).c_str(), m_Vox.m_strError.c_str());
        if (kind != 1) ReportLog("BGM %s : the MIDI player could not load it", Named(midiName, requester).c_str());
    }
    m_ChannelKind.At(channel) = 0;
    // Clearing the slot stops the next request for it from being skipped at the check above.
    m_nCurSlot = -1;
    m_Vox.Stop();
    m_MidiChannels.StopAll(0);
    return 0;
}

void cBgm::Stop()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (!m_bInit) return;
    m_MidiChannels.StopAll(0);
    m_Vox.Stop();
}

void cBgm::UnInit()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    UnInitLocked();
}

int cBgm::IsStarted()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_bInit;
}

int cBgm::CurrentSlot()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // -2 tells a manager that is not started apart from one that is started with no slot (-1).
    return m_bInit ? m_nCurSlot : -2;
}

void cBgm::UnInitLocked()
{
    // A second release does nothing. The Ogg players are released before the MIDI players.
    if (!m_bInit) return;
    m_Vox.Release();
    m_MidiChannels.DeleteAll();
    m_MidiChannels.m_Players.clear();
    m_MidiChannels.m_ChannelCounts.clear();
    m_nCurSlot = -1;
    m_bInit = 0;
}
