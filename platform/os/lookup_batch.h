#pragma once
// A run of many file look-ups at one moment (a table of sounds loaded at start). While one is
// open on a thread, relative paths take the working folder read once for the run (read again
// after SetCurrentDirectoryA), and a folder checked against the disk once inside the run is
// not checked again for each name it lacks: the run sees the folders as they were when it
// first looked, together with everything the runtime itself makes, renames or removes.
namespace plat {

class cLookupBatch {
public:
    cLookupBatch();
    ~cLookupBatch();
    cLookupBatch(const cLookupBatch&) = delete;
    cLookupBatch& operator=(const cLookupBatch&) = delete;
};

}  // namespace plat
