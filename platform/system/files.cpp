/*
 * Maps the game's file calls onto POSIX, turning backslash paths into slash paths, with test
 * faults layered on top. set_file_fault makes the files under a path prefix read-only or full.
 * file_open records which descriptors were opened under that prefix, so writes through them can be
 * cut short. set_write_budget caps the bytes that all writes together may still put out, and a
 * change hook runs before each change so a test can act there. write_file_atomic writes a
 * temporary file and renames it over the target; replace_file and remove_file_durably also flush
 * the folder entry.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system/system.h"

namespace sys {

namespace {

struct native {
    char path[4096];
    // Converts on construction; paths longer than 4095 characters are cut short.
    explicit native(const char* game_path) { native_path(game_path, path, sizeof path); }
};

int posix_flags(int flags)
{
    int out = 0;
    // The low two bits choose the access mode, read by default. open_write | open_create gives
    // O_WRONLY | O_CREAT | O_CLOEXEC.
    switch (flags & 3) {
    case open_write: out = O_WRONLY; break;
    case open_read_write: out = O_RDWR; break;
    default: out = O_RDONLY; break;
    }
    if (flags & open_create) out |= O_CREAT;
    if (flags & open_truncate) out |= O_TRUNC;
    if (flags & open_exclusive) out |= O_EXCL;
    if (flags & open_append) out |= O_APPEND;
    // O_CLOEXEC always, so descriptors are not inherited by programs the process starts.
    return out | O_CLOEXEC;
}

// The test controls: a fault for the files under fault_scope, the
// descriptors opened there, and the hook before each change.
file_fault fault = file_fault::none;
char fault_scope[256] = "";
constexpr int tracked_fds = 4096;
// Indexed by descriptor number. Descriptors of 4096 or more are never tracked.
bool fd_in_scope[tracked_fds];
void (*change_hook)() = nullptr;

// A prefix match in which '/' and '\\' count as the same: scope "save/" matches "save\\slot1.dat".
// A path shorter than the scope fails at its terminator, and an empty scope matches every path.
bool in_scope(const char* game_path)
{
    if (fault == file_fault::none) return false;
    for (size_t i = 0; fault_scope[i] != 0; i++) {
        char a = game_path[i] == '/' ? '\\' : game_path[i];
        char b = fault_scope[i] == '/' ? '\\' : fault_scope[i];
        if (a != b) return false;
    }
    return true;
}

bool faulted(const char* game_path, file_fault kind) { return fault == kind && in_scope(game_path); }

void before_change()
{
    if (change_hook) change_hook();
}

// On a full disk, how much of a write at the descriptor's position fits in
// the bytes the file already has.
size_t room_on_full_disk(int fd, size_t size)
{
    // Only in-scope descriptors under disk_full are limited. Example: a 100-byte file at position
    // 40 asked for 100 bytes leaves room for 60. A failed lseek or fstat leaves no room at all.
    if (fault != file_fault::disk_full || fd < 0 || fd >= tracked_fds || !fd_in_scope[fd]) return size;
    struct stat st;
    off_t at = lseek(fd, 0, SEEK_CUR);
    if (fstat(fd, &st) != 0 || at < 0) return 0;
    off_t room = st.st_size > at ? st.st_size - at : 0;
    return static_cast<size_t>(room) < size ? static_cast<size_t>(room) : size;
}

// -1 means unlimited. The budget is shared by every write through budgeted_write, across all
// files.
int64_t write_budget = -1;

// The folder of a native path, "." for a bare name.
void folder_of(const char* native_path, char (&folder)[4096])
{
    snprintf(folder, sizeof folder, "%s", native_path);
    char* slash = strrchr(folder, '/');
    if (slash == folder) slash[1] = 0;
    else if (slash) *slash = 0;
    else snprintf(folder, sizeof folder, ".");
}

// Flushes the folder's entries, the part of a rename or a removal that a
// crash could lose.
void sync_folder_of(const char* native_path)
{
    char folder[4096];
    folder_of(native_path, folder);
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// A temporary file is named "<name>.tmp" and six characters mkstemp chooses.
constexpr char temp_suffix[] = ".tmpXXXXXX";
constexpr size_t temp_suffix_size = sizeof temp_suffix - 1;
constexpr size_t temp_marker_size = 4;  // ".tmp"

// Removes the temporary files that write_file_atomic left for the file when
// the process ended between making one and renaming it.
void remove_stale_temporaries(const char* native_path)
{
    char folder[4096];
    folder_of(native_path, folder);
    const char* slash = strrchr(native_path, '/');
    const char* name = slash ? slash + 1 : native_path;
    const size_t name_size = strlen(name);
    DIR* dir = opendir(folder);
    if (!dir) return;
    while (const dirent* e = readdir(dir)) {
        const char* entry = e->d_name;
        // Only entries named exactly name + ".tmp" + six more characters are considered.
        if (strlen(entry) != name_size + temp_suffix_size || strncmp(entry, name, name_size) != 0 ||
            strncmp(entry + name_size, temp_suffix, temp_marker_size) != 0)
            continue;
        bool chosen_by_mkstemp = true;
        // The six characters must all be letters or digits, so other files that merely resemble
        // the pattern are kept.
        for (const char* c = entry + name_size + temp_marker_size; *c; ++c)
            chosen_by_mkstemp = chosen_by_mkstemp && isalnum(static_cast<unsigned char>(*c));
        if (!chosen_by_mkstemp) continue;
        char stale[4096 + 256];
        snprintf(stale, sizeof stale, "%s/%s", folder, entry);
        // The hook runs before each removal, like any other change.
        before_change();
        unlink(stale);
    }
    closedir(dir);
}

// write(2) within the test budget: beyond it the disk is full.
ssize_t budgeted_write(int fd, const void* data, size_t size)
{
    // With 10 bytes of budget left, a 25-byte write writes 10. The budget is then 0, and the next
    // write fails with ENOSPC.
    if (write_budget >= 0 && static_cast<int64_t>(size) > write_budget) {
        if (write_budget == 0) {
            errno = ENOSPC;
            return -1;
        }
        size = static_cast<size_t>(write_budget);
    }
    ssize_t n = write(fd, data, size);
    if (n > 0 && write_budget >= 0) write_budget -= n;
    return n;
}

}  // namespace

void set_file_fault(file_fault kind, const char* scope)
{
    fault = kind;
    snprintf(fault_scope, sizeof fault_scope, "%s", scope ? scope : "");
    for (bool& b : fd_in_scope) b = false;
}

void set_file_change_hook(void (*hook)()) { change_hook = hook; }
void set_write_budget(int64_t bytes) { write_budget = bytes; }

void native_path(const char* game_path, char* out, size_t out_size)
{
    if (out_size == 0) return;
    size_t i = 0;
    // Stops at out_size - 1 characters, so the result is always terminated. An out_size of 0
    // writes nothing.
    for (; game_path[i] != 0 && i + 1 < out_size; i++) out[i] = game_path[i] == '\\' ? '/' : game_path[i];
    out[i] = 0;
}

int file_open(const char* path, int flags)
{
    native p(path);
    // A call changes the file when its access is other than read or it creates, truncates or
    // appends. Only such calls run the hook and face faults.
    const bool changes = (flags & 3) != open_read || (flags & (open_create | open_truncate | open_append)) != 0;
    if (changes) {
        before_change();
        if (faulted(path, file_fault::read_only)) {
            errno = EROFS;
            return -1;
        }
        // A full disk has no room for a new file.
        if (faulted(path, file_fault::disk_full) && (flags & open_create) && access(p.path, F_OK) != 0) {
            errno = ENOSPC;
            return -1;
        }
    }
    int fd = open(p.path, posix_flags(flags), 0644);
    // Whether the descriptor is in scope is fixed at open, against the fault set at that moment.
    if (fd >= 0 && fd < tracked_fds) fd_in_scope[fd] = in_scope(path);
    return fd;
}

int file_read(int fd, void* buffer, uint32_t size)
{
    // Read until the request is met or the file ends, as the game expects.
    uint32_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, static_cast<char*>(buffer) + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // An error after some bytes returns the count read so far; an error before any gives
            // -1.
            return done > 0 ? static_cast<int>(done) : -1;
        }
        if (n == 0) break;
        done += static_cast<uint32_t>(n);
    }
    return static_cast<int>(done);
}

int file_write(int fd, const void* buffer, uint32_t size)
{
    before_change();
    // Room is worked out once, before the loop, from the position at the start of the call.
    const size_t room = room_on_full_disk(fd, size);
    uint32_t done = 0;
    while (done < size) {
        // When the room runs out, the call returns -1 with ENOSPC even if part of the data has
        // already been written.
        if (done >= room) {
            errno = ENOSPC;
            return -1;
        }
        ssize_t n = budgeted_write(fd, static_cast<const char*>(buffer) + done, room - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        done += static_cast<uint32_t>(n);
    }
    return static_cast<int>(done);
}

int64_t file_seek(int fd, int64_t offset, int whence)
{
    // Any whence other than seek_cur or seek_end counts as seek_set.
    int w = whence == seek_cur ? SEEK_CUR : whence == seek_end ? SEEK_END : SEEK_SET;
    return static_cast<int64_t>(lseek(fd, static_cast<off_t>(offset), w));
}

int file_close(int fd)
{
    // Tracking is cleared before close, because the system may hand the same number out again.
    if (fd >= 0 && fd < tracked_fds) fd_in_scope[fd] = false;
    return close(fd);
}

int64_t file_size(const char* path)
{
    native p(path);
    struct stat st;
    // -1 both for a missing path and for one that is not a regular file.
    if (stat(p.path, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool file_exists(const char* path)
{
    native p(path);
    struct stat st;
    return stat(p.path, &st) == 0 && S_ISREG(st.st_mode);
}

bool directory_exists(const char* path)
{
    native p(path);
    struct stat st;
    return stat(p.path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool make_directory(const char* path)
{
    before_change();
    if (faulted(path, file_fault::read_only) || faulted(path, file_fault::disk_full)) {
        errno = faulted(path, file_fault::read_only) ? EROFS : ENOSPC;
        return false;
    }
    native p(path);
    // A folder that already exists counts as success.
    return mkdir(p.path, 0755) == 0 || errno == EEXIST;
}

bool remove_file(const char* path)
{
    before_change();
    if (faulted(path, file_fault::read_only)) {
        errno = EROFS;
        return false;
    }
    native p(path);
    return unlink(p.path) == 0;
}

bool remove_file_durably(const char* path)
{
    if (!remove_file(path)) return false;
    native p(path);
    sync_folder_of(p.path);
    return true;
}

bool rename_file(const char* from, const char* to)
{
    before_change();
    if (faulted(from, file_fault::read_only) || faulted(to, file_fault::read_only)) {
        errno = EROFS;
        return false;
    }
    native a(from), b(to);
    // renameat2 with RENAME_NOREPLACE is not available on every file system;
    // link + unlink refuses an existing target just as well.
    if (link(a.path, b.path) != 0) return false;
    unlink(a.path);
    return true;
}

namespace {
int replace_failure_countdown = 0;
}

// The nth later replace_file call returns false without touching any file; 0 turns this off. With
// 2, the first call goes ahead and the second fails.
void fail_file_replace(int nth) { replace_failure_countdown = nth; }

bool file_sync(int fd) { return fsync(fd) == 0; }

bool replace_file(const char* from, const char* to)
{
    // The forced failure comes before the hook and the fault checks, and sets no errno.
    if (replace_failure_countdown > 0 && --replace_failure_countdown == 0) return false;
    before_change();
    if (faulted(from, file_fault::read_only) || faulted(to, file_fault::read_only)) {
        errno = EROFS;
        return false;
    }
    native a(from), b(to);
    // Unlike rename_file, this overwrites an existing target.
    if (rename(a.path, b.path) != 0) return false;
    // The folder's entry is what a crash could lose; flush it too.
    sync_folder_of(b.path);
    return true;
}

bool write_file_atomic(const char* path, const void* data, size_t size)
{
    native p(path);
    char temp[4096 + 16];
    // mkstemp replaces the six X's of this name in place.
    snprintf(temp, sizeof temp, "%s%s", p.path, temp_suffix);
    before_change();
    // Neither folder can take the temporary file.
    if (faulted(path, file_fault::read_only) || faulted(path, file_fault::disk_full)) {
        errno = faulted(path, file_fault::read_only) ? EROFS : ENOSPC;
        return false;
    }
    // Leftovers from interrupted earlier calls are removed first, so they do not pile up.
    remove_stale_temporaries(p.path);
    int fd = mkstemp(temp);
    if (fd < 0) return false;
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    bool ok = true;
    before_change();
    while (done < size) {
        ssize_t n = budgeted_write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Data is flushed before the rename, so the file that takes the target's name already holds
    // all its bytes.
    if (ok && fsync(fd) != 0) ok = false;
    if (close(fd) != 0) ok = false;
    // mkstemp creates the file with mode 0600. It is widened to 0644, the mode file_open uses.
    if (ok) fchmodat(AT_FDCWD, temp, 0644, 0);
    if (ok) before_change();
    // On any failure the temporary file is removed and the target is left as it was.
    if (!ok || rename(temp, p.path) != 0) {
        unlink(temp);
        return false;
    }
    return true;
}

bool set_file_time(const char* path, int64_t seconds)
{
    native p(path);
    timespec times[2];
    // Access and modification times are both set to the same whole second.
    times[0].tv_sec = static_cast<time_t>(seconds);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    return utimensat(AT_FDCWD, p.path, times, 0) == 0;
}

bool file_get_times(int fd, file_times* out)
{
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    out->access_sec = st.st_atim.tv_sec;
    out->access_nsec = st.st_atim.tv_nsec;
    out->write_sec = st.st_mtim.tv_sec;
    out->write_nsec = st.st_mtim.tv_nsec;
    return true;
}

bool file_set_times(int fd, const file_times& t)
{
    timespec times[2];
    times[0].tv_sec = static_cast<time_t>(t.access_sec);
    times[0].tv_nsec = static_cast<long>(t.access_nsec);
    times[1].tv_sec = static_cast<time_t>(t.write_sec);
    times[1].tv_nsec = static_cast<long>(t.write_nsec);
    return futimens(fd, times) == 0;
}

}  // namespace sys
