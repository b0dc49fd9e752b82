/*
 * Copies the packed bundle to a path the player chose, using plain POSIX calls, and deletes the
 * bundle only once the copy has been written, synced and closed without error. It also supplies
 * the Save dialog's file type and the default extension added to a bare name. copy_packed_file
 * checks first that the target is not the bundle itself, because opening that with truncation
 * would empty the source before a single byte was read.
 */
#include "satchel/bundle_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/system.h"
#include "satchel/user_file_bundle.h"

namespace satchel {

namespace {

constexpr int block_size = 16384;

// Loops because write may take only part of the buffer; an interrupted call (EINTR) is retried,
// while an error or a zero-byte write gives false so the caller stops.
bool write_all(int fd, const char* bytes, int size)
{
    while (size > 0) {
        ssize_t n = write(fd, bytes, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<int>(n);
    }
    return true;
}

// True when the path names the file already open as fd.
bool same_file(int fd, const char* path)
{
    // Compares device and inode, so two different spellings of one path still match; if either
    // stat fails (for example, the target does not exist yet) the result is false and the copy
    // goes ahead.
    struct stat open_file, named;
    return fstat(fd, &open_file) == 0 && stat(path, &named) == 0 && open_file.st_dev == named.st_dev &&
           open_file.st_ino == named.st_ino;
}

}  // namespace

copy_result copy_packed_file(const char* target)
{
    int source = sys::file_open(bundle_path, sys::open_read);
    if (source < 0) return copy_result::no_source;
    // Truncating the bundle itself as the target would lose it.
    if (same_file(source, target)) {
        sys::file_close(source);
        return copy_result::no_target;
    }
    int copy = open(target, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (copy < 0) {
        sys::file_close(source);
        return copy_result::no_target;
    }
    bool ok = true;
    for (;;) {
        char block[block_size];
        int got = sys::file_read(source, block, block_size);
        // A read error or a failed write ends the loop with ok false, so the bundle is kept.
        if (got < 0 || !write_all(copy, block, got)) {
            ok = false;
            break;
        }
        // A short read is taken as the end of the file; a file whose size is an exact multiple of
        // 16384 needs one more read, which returns 0 and writes nothing.
        if (got < block_size) break;
    }
    // The bundle goes only once the copy is surely on disk.
    if (fsync(copy) != 0) ok = false;
    // A failed close can still report a lost write, so it counts as a failure too.
    if (close(copy) != 0) ok = false;
    sys::file_close(source);
    if (!ok) return copy_result::write_failed;
    sys::remove_file(bundle_path);
    return copy_result::done;
}

const char bundle_file_type[] = "Tessmor Lumarindale packed file \t*.vkp";

// The dot is searched for only after the last slash: "dir.v/name" becomes "dir.v/name.vkp", while
// "a/.hidden" and "a/b.txt" are returned unchanged.
std::string with_default_extension(const std::string& path)
{
    size_t name = path.find_last_of('/');
    name = name == std::string::npos ? 0 : name + 1;
    if (path.find('.', name) != std::string::npos) return path;
    return path + ".vkp";
}

}  // namespace satchel
