/*
 * Reads and writes a replay file: a stage with its settings, the input record, and then the game
 * progress when the file's version carries it. LoadReplayFile reads the whole file into fresh
 * records and checks that it can be played. Only then does it replace the caller's records, so
 * each failure returns 0 with a reason logged and the caller's records unchanged.
 */
#include "data/replay_file.h"

#include <memory>
#include <string>

#include "data/value_repairs.h"
#include "platform/os/file_errors.h"
#include "shell/log.h"

bool ReadReplayFile(cDataReader& reader, REPLAYFILE& file)
{
    if (reader.Failed()) return false;
    // Fresh records: nothing of another stage or replay stays in values an old file lacks.
    auto staged = std::make_unique<REPLAYFILE>();
    // Starting from the caller's progress means that a file without a progress section hands that
    // progress back unchanged.
    staged->progress = file.progress;
    if (!staged->stage.LoadFrom(reader)) return false;
    if (!staged->replay.LoadFrom(reader)) return false;
    staged->bHasProgress = reader.Version() > kReplayWithoutProgressVersion;
    if (staged->bHasProgress && !staged->progress.LoadFrom(reader)) return false;
    // The caller's file changes only from this point, after every part has loaded; a failure above
    // leaves it as it was.
    file.stage = std::move(staged->stage);
    file.replay = staged->replay;
    file.replay.Rewind();
    file.progress = std::move(staged->progress);
    file.bHasProgress = staged->bHasProgress;
    return true;
}

void WriteReplayFile(cDataWriter& writer, const cStageData& stage, const cStageData& settings, const cReplayData& replay,
                     const cSaveData& progress)
{
    stage.WriteWithSettings(writer, settings);
    // Write is not const, so the const inputs are written through copies. The order of stage,
    // replay and then progress matches what ReadReplayFile reads.
    cReplayData replayCopy(replay);
    replayCopy.Write(writer);
    cSaveData progressCopy(progress);
    progressCopy.Write(writer);
}

int SaveReplayFile(const char* path, const cStageData& stage, const cStageData& settings, const cReplayData& replay,
                   const cSaveData& progress)
{
    // The player's file, named as the player finds it.
    const std::string shown = plat::MachinePathForPlayer((path && *path) ? path : "err");
    const char* name = shown.c_str();
    cDataWriter writer;
    if (!OpenDataFileWrite(path, writer)) {
        ReportLog("%s : the replay file cannot be created: %s", name, plat::LastFileProblem().c_str());
        return 0;
    }
    WriteReplayFile(writer, stage, settings, replay, progress);
    if (!CloseDataFile(writer)) {
        ReportLog("%s : the replay file cannot be written: %s", name, plat::LastFileProblem().c_str());
        return 0;
    }
    return 1;
}

int LoadReplayFile(const char* path, cReplayData& replay, cStageData& stage, cStageData& settings, cSaveData& progress)
{
    // The player's file, named as the player finds it.
    const std::string shown = plat::MachinePathForPlayer((path && *path) ? path : "err");
    const char* name = shown.c_str();
    cDataReader reader;
    if (!OpenDataFileRead(path, reader)) {
        ReportLog("%s : the replay file cannot be opened: %s", name, plat::LastFileProblem().c_str());
        return 0;
    }
    auto file = std::make_unique<REPLAYFILE>();
    file->progress = progress;
    cRepairReport repairs(name);
    if (!ReadReplayFile(reader, *file)) {
        ReportLog("%s : %s", name, reader.Error().c_str());
        return 0;
    }
    if (!file->stage.HasHero()) {
        ReportLog("%s : the stage has no hero to play", name);
        return 0;
    }
    std::string why;
    if (!file->stage.CheckPlacedIndices(why)) {
        ReportLog("%s : %s", name, why.c_str());
        return 0;
    }
    // Playing it would show READY and start again for ever, as saving an attempt with nothing
    // recorded is refused.
    if (!file->replay.HasPlayableFrame()) {
        ReportLog("%s : the replay holds no frame to play", name);
        return 0;
    }
    // This is reached only when the read and every check above have passed.
    repairs.Commit();
    // Bytes left over after the last value are only logged; the load still succeeds.
    if (reader.Remaining() > 0) ReportLog("%s : %zu bytes after the last value were not read", name, reader.Remaining());
    stage = std::move(file->stage);
    // A restart of the replay reads the file again from here.
    stage.m_strPath = name;
    stage.m_bLoaded = 1;
    SetDataInUse(name);
    CopyStageSettings(stage, settings);
    replay = file->replay;
    replay.Rewind();
    // Without a progress section in the file, the caller's progress stays as it was.
    if (file->bHasProgress) progress = std::move(file->progress);
    return 1;
}
