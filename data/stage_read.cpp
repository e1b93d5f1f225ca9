/*
 * Resolves a stage name to a file path, then reads that file into a newly allocated stage and
 * turns each way the read can fail into a READPROBLEM result. ReadStage opens the file, loads it
 * and checks its placed indices. Only when all of that succeeds does it commit the repairs noted
 * during the load and check for a hero. A cRepairReport lives for the whole read, so repairs noted
 * on this thread are gathered and written out only after a successful load.
 */
#include "data/stage_read.h"

#include <memory>

#include "data/data_paths.h"
#include "data/value_repairs.h"
#include "platform/os/file_errors.h"
#include "shell/log.h"
#include "shell/path_utils.h"

std::string FindStageFile(const char* name, int addExtension)
{
    std::string path = name ? name : "";
    // With addExtension the path becomes the highest-numbered match, and a failed search gives an
    // empty string rather than the bare name.
    if (addExtension && !FindHighestNumberedFileStr(path, name, g_DataExts[1])) return {};
    MakeRelativePathStr(path);
    return path;
}

cReadResult<cStageData> ReadStage(const std::string& path, int addExtension)
{
    // The log and the repair report print this shown form, while every READPROBLEM keeps the raw
    // path.
    const std::string shown = plat::PathForPlayer(path);
    cDataReader reader;
    if (!OpenDataFileRead(path.c_str(), reader)) {
        // The error is taken right after the failed open, before any other call, so the box reason
        // belongs to the open.
        const int error = plat::LastFileError();
        ReportLog("%s : the stage file cannot be opened: %s", shown.c_str(), plat::LastFileProblem().c_str());
        return READPROBLEM{READFAILURE_CANNOTOPEN, path, plat::FileErrorReasonForBox(error)};
    }
    // A new stage: nothing of another stage stays in values an older file lacks.
    auto stage = std::make_unique<cStageData>();
    // Made before LoadFrom so every repair noted during the load lands here; its destructor puts
    // back the outer report on every return, and notes never committed are dropped.
    cRepairReport repairs(shown);
    READPROBLEM problem{READFAILURE_NONE, path, {}};
    if (!stage->LoadFrom(reader)) {
        problem.kind = READFAILURE_DAMAGED;
        problem.why = reader.Error();
    } else if (!stage->CheckPlacedIndices(problem.why)) {
        // Read whole, yet holding an index its play would stop on.
        problem.kind = READFAILURE_REFUSED;
    }
    if (problem.kind != READFAILURE_NONE) {
        ReportLog("%s : %s", shown.c_str(), problem.why.c_str());
        // For these older files the detailed why goes only to the log; the result carries a
        // cannot-open with reason code 0.
        if (reader.Version() < kStageEndMarkCheckedVersion)
            return READPROBLEM{READFAILURE_CANNOTOPEN, path, plat::FileErrorReasonForBox(0)};
        return problem;
    }
    // Committed before the hero check, so repairs are reported even for a stage that then fails as
    // unplayable.
    repairs.Commit();
    if (!stage->HasHero()) return READPROBLEM{READFAILURE_UNPLAYABLE, path, "no hero is placed"};
    // Only a stage returned here carries its path, addExtension and the loaded mark.
    stage->m_strPath = path;
    stage->m_bAddExtension = addExtension;
    stage->m_bLoaded = 1;
    return stage;
}
