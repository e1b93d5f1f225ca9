#pragma once
// Why a file could not be opened, read or written, in words a player understands, and a path
// of this machine written as the machine writes it. For the report lines and the boxes that
// say a file failed.
#include <string>

namespace plat {

// The system's reason (an errno value) of the calling thread's last file open or save through
// OpenFile, OpenRegularFile or cDurableFile; 0 when that one succeeded, so that a read that
// failed on the file's contents is not given a stale reason.
int LastFileError();
void NoteFileError(int error);

// What a file that opened holds in place of what was asked for (a PNG picture saved under a
// bitmap's name), noted by the reader that found it, in English and in Japanese (texts that
// live as long as the program): the last file's problem until the next open.
void NoteFileContents(const char* english, const char* japanese);

// "no such file", "permission denied", "no space left on the disk", "not a regular file", ...;
// for 0 (the file opened, but what it holds could not be read), that its contents cannot be read.
std::string FileErrorReason(int error);
// The reason for a box: in Japanese, with the English after it.
std::string FileErrorReasonForBox(int error);

// Why the last file could not be used: the system's reason of its open or save, or, when that
// succeeded, that its contents could not be read. For a report line, and for a box.
std::string LastFileProblem();
std::string LastFileProblemForBox();

// A program path of this machine ("\home\ann\game\user_data\rpl4") as the player knows it,
// with "/" ("/home/ann/game/user_data/rpl4"); a relative path (the game's own names of its
// data, "data\stg4\Meadow.stg4") stays as the game writes it.
std::string PathForPlayer(const std::string& programPath);
// A file of this machine that the runtime names itself (a story slot, the copy a damaged file
// is kept as, the rankings, the options) as the player finds it: "/" between its folders,
// relative or not ("user_data/story/Story03.dat.bad").
std::string MachinePathForPlayer(const std::string& programPath);

}  // namespace plat
