#pragma once
// What tells a file or a folder from another, or from itself changed: its device and node, its
// size and its modification and status-change times. The kernel stamps times from a coarse clock
// (a tick; two seconds on FAT), so a change made in the same tick as the one before may leave
// the stamp as it was.
#include <sys/stat.h>

#include <ctime>

namespace plat {

struct cFileStamp {
    dev_t device = 0;
    ino_t node = 0;
    off_t size = 0;
    timespec modified{}, changed{};

    cFileStamp() = default;
    explicit cFileStamp(const struct stat& status)
        : device(status.st_dev), node(status.st_ino), size(status.st_size), modified(status.st_mtim), changed(status.st_ctim)
    {
    }
    bool operator==(const cFileStamp& o) const
    {
        return device == o.device && node == o.node && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

}  // namespace plat
