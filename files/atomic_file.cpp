#include "files/atomic_file.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

std::atomic<SystemWrite> systemWrite{nullptr};

WriteResult failure(int error)
{
    switch (error) {
    case ENAMETOOLONG: return {WriteError::NameTooLong, error};
    case ENOENT:
    case ENOTDIR: return {WriteError::FolderMissing, error};
    case EISDIR: return {WriteError::FolderInTheWay, error};
    case ENOSPC:
    case EDQUOT: return {WriteError::DiskFull, error};
    case EACCES:
    case EPERM: return {WriteError::FolderNotWritable, error};
    case EROFS: return {WriteError::ReadOnlyDrive, error};
    case EPIPE: return {WriteError::NoReader, error};
    default: return {WriteError::Other, error};
    }
}

// A stream refuses for its own reasons: a permission is the device's, not a folder's.
WriteResult streamFailure(int error)
{
    if (error == EACCES || error == EPERM) return {WriteError::NotPermitted, error};
    return failure(error);
}

// "/dev/stdout", "/dev/fd/3", "/proc/self/fd/3": the number of the program's own descriptor a
// name stands for, as written.
std::optional<int> descriptorWritten(const fs::path& path)
{
    const std::string text = path.string();
    if (text == "/dev/stdin") return 0;
    if (text == "/dev/stdout") return 1;
    if (text == "/dev/stderr") return 2;
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string& folder : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                      std::string("/proc/thread-self/fd/"), own}) {
        if (!text.starts_with(folder)) continue;
        const std::string digits = text.substr(folder.size());
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::stoi(digits);
    }
    return std::nullopt;
}

// The descriptor a name leads to, through any links on the way (/dev/stdout -> /proc/self/fd/1).
std::optional<int> descriptorNamed(const fs::path& path)
{
    std::error_code error;
    fs::path at = fs::absolute(path, error).lexically_normal();
    if (error) return std::nullopt;
    for (int hop = 0; hop < 16; ++hop) {
        if (auto fd = descriptorWritten(at)) return fd;
        struct stat link {};
        if (::lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return std::nullopt;
        const fs::path target = fs::read_symlink(at, error);
        if (error) return std::nullopt;
        at = (target.is_absolute() ? target : at.parent_path() / target).lexically_normal();
    }
    return std::nullopt;
}

// A new file no one else holds, never opened through a link someone left under its name.
int createTemporary(const fs::path& folder, std::string_view ending, mode_t mode, fs::path& temporary)
{
    std::random_device entropy;
    for (int attempt = 0; attempt < 8; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "%.*s%08x%.*s", static_cast<int>(kTemporaryPrefix.size()),
                      kTemporaryPrefix.data(), static_cast<unsigned>(entropy()),
                      static_cast<int>(kTemporarySuffix.size()), kTemporarySuffix.data());
        temporary = folder / (std::string(name) + std::string(ending));
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// While it lives, a write to a pipe whose reader has gone fails with EPIPE instead of ending the
// program by SIGPIPE (the window must survive it); a SIGPIPE raised meanwhile is taken back.
class PipeSignalHeld {
public:
    PipeSignalHeld()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        ::pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~PipeSignalHeld()
    {
        if (!wasPending_) {
            const timespec none{0, 0};
            while (::sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t pipe_{};
    sigset_t old_{};
    bool wasPending_ = false;
};

// 0 when all was written, else the errno. No fsync: the rename already makes every reader meet
// the old file or the whole new one, and waiting for the disk costs about 6 ms a file, which the
// export of the whole library (thousands of files) cannot afford; a full disk shows in write().
int writeAll(int fd, std::string_view bytes)
{
    const SystemWrite write = systemWrite.load();
    while (!bytes.empty()) {
        const ssize_t n = write ? write(fd, bytes.data(), bytes.size()) : ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A descriptor someone else made non-blocking: wait until it takes more.
            pollfd ready{fd, POLLOUT, 0};
            ::poll(&ready, 1, -1);
            continue;
        }
        if (n < 0) return errno;
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

enum class StreamOpen { Opened, NotAStream, Failed };

// Opens a device or pipe (through links) for writing without waiting on it: a pipe is tried
// again until a reader comes or kPipeReaderWait has passed. What turns out to be no stream (a link
// changed meanwhile) is left for the caller to replace.
StreamOpen openStream(const fs::path& path, int& fd, WriteResult& refusal)
{
    const auto giveUp = std::chrono::steady_clock::now() + kPipeReaderWait;
    for (;;) {
        fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) break;
        const int error = errno;
        if (error == EINTR) continue;
        struct stat target {};
        const bool pipe = ::stat(path.c_str(), &target) == 0 && S_ISFIFO(target.st_mode);
        if (error == ENXIO && pipe) {
            if (std::chrono::steady_clock::now() >= giveUp) {
                refusal = {WriteError::NoReader, error};
                return StreamOpen::Failed;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        refusal = streamFailure(error);
        return StreamOpen::Failed;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !(S_ISCHR(opened.st_mode) || S_ISFIFO(opened.st_mode))) {
        const bool block = S_ISBLK(opened.st_mode);
        ::close(fd);
        fd = -1;
        if (!block) return StreamOpen::NotAStream;
        refusal = {WriteError::BlockDevice, 0};
        return StreamOpen::Failed;
    }
    // Written to as any program writes to a terminal or pipe: each write waits until it is taken.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return StreamOpen::Opened;
}

}  // namespace

OutputFile OutputFile::open(const fs::path& path, std::string_view fillEnding)
{
    OutputFile file;
    file.target_ = path;
    const auto refuse = [&](WriteResult refusal) {
        file.status_ = refusal;
        return std::move(file);
    };
    // A stream's file to fill is a scratch file in the system's temporary folder, copied out
    // by commit(); the leftovers of a writer killed meanwhile are cleared here.
    const auto scratch = [&]() -> OutputFile {
        if (fillEnding.empty()) return std::move(file);
        std::error_code ignored;
        const fs::path folder = fs::temp_directory_path(ignored);
        removeStaleTemporaries(folder);
        file.scratchFd_ = createTemporary(folder, fillEnding, 0600, file.temporary_);
        if (file.scratchFd_ < 0) return refuse(failure(errno));
        file.fillPath_ = file.temporary_;
        struct stat made {};
        ::fstat(file.scratchFd_, &made);
        file.temporaryDevice_ = made.st_dev;
        file.temporaryInode_ = made.st_ino;
        return std::move(file);
    };
    if (path.empty()) return refuse({WriteError::NoFileName, 0});

    if (const auto descriptor = descriptorNamed(path)) {
        const int flags = ::fcntl(*descriptor, F_GETFL);
        if (flags < 0) return refuse(failure(errno));
        if ((flags & O_ACCMODE) == O_RDONLY) return refuse({WriteError::NotPermitted, EBADF});
        file.fd_ = ::fcntl(*descriptor, F_DUPFD_CLOEXEC, 0);
        if (file.fd_ < 0) return refuse(failure(errno));
        file.kind_ = Kind::Stream;
        return scratch();
    }

    const fs::path name = path.filename();
    if (name.empty()) {
        // "out/": a folder's name, or no file name at all.
        struct stat folder {};
        const bool isFolder = ::stat(path.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
        return refuse({isFolder ? WriteError::FolderInTheWay : WriteError::NoFileName, 0});
    }
    if (name == "." || name == "..") return refuse({WriteError::FolderInTheWay, 0});

    std::optional<mode_t> keptMode;
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) != 0) {
        if (errno != ENOENT) return refuse(failure(errno));
    } else if (S_ISDIR(existing.st_mode)) {
        return refuse({WriteError::FolderInTheWay, 0});
    } else if (S_ISBLK(existing.st_mode)) {
        return refuse({WriteError::BlockDevice, 0});
    } else if (S_ISREG(existing.st_mode)) {
        // The owner took away every write permission to keep the file; that binds root as well.
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return refuse({WriteError::ReadOnlyFile, 0});
        keptMode = static_cast<mode_t>(existing.st_mode & 07777);
    } else {
        // A device or pipe is written to, here or at the end of a link; anything else of that
        // name (a link to a file, to nothing, a socket) is replaced itself: rename() never
        // follows it.
        struct stat target {};
        const bool followed = ::stat(path.c_str(), &target) == 0;
        if (followed && S_ISBLK(target.st_mode)) return refuse({WriteError::BlockDevice, 0});
        if (followed && (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode))) {
            WriteResult refusal;
            switch (openStream(path, file.fd_, refusal)) {
            case StreamOpen::Opened: file.kind_ = Kind::Stream; return scratch();
            case StreamOpen::Failed: return refuse(refusal);
            case StreamOpen::NotAStream: break;
            }
        }
    }

    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    file.fd_ = createTemporary(folder, fillEnding, 0666, file.temporary_);
    if (file.fd_ < 0) return refuse(failure(errno));
    struct stat made {};
    ::fstat(file.fd_, &made);
    file.temporaryDevice_ = made.st_dev;
    file.temporaryInode_ = made.st_ino;
    file.kind_ = Kind::Replace;
    if (!fillEnding.empty()) file.fillPath_ = file.temporary_;
    // New files get 0666 less the umask, as any program's; a replaced one keeps its bits.
    if (keptMode && ::fchmod(file.fd_, *keptMode) != 0) file.fail(failure(errno));
    return file;
}

OutputFile::OutputFile(OutputFile&& other) noexcept { *this = std::move(other); }

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept
{
    if (this == &other) return *this;
    discard();
    kind_ = other.kind_;
    status_ = other.status_;
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    fillPath_ = std::move(other.fillPath_);
    fd_ = std::exchange(other.fd_, -1);
    scratchFd_ = std::exchange(other.scratchFd_, -1);
    temporaryDevice_ = other.temporaryDevice_;
    temporaryInode_ = other.temporaryInode_;
    done_ = std::exchange(other.done_, true);
    other.kind_ = Kind::Failed;
    other.temporary_.clear();
    return *this;
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard()
{
    if (fd_ >= 0) ::close(fd_);
    if (scratchFd_ >= 0) ::close(scratchFd_);
    fd_ = scratchFd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    done_ = true;
}

void OutputFile::fail(WriteResult failed)
{
    if (status_.ok() && !failed.ok()) status_ = failed;
}

WriteResult OutputFile::write(std::string_view bytes)
{
    if (!status_.ok() || done_) return status_;
    if (!fillPath_.empty()) {
        fail({WriteError::Other, EINVAL});  // a file filled by name has one writer, the library
        return status_;
    }
    if (kind_ == Kind::Stream) {
        const PipeSignalHeld held;
        if (const int error = writeAll(fd_, bytes)) fail(streamFailure(error));
    } else if (const int error = writeAll(fd_, bytes)) {
        fail(failure(error));
    }
    return status_;
}

WriteResult OutputFile::commit()
{
    if (done_ || !status_.ok()) {
        discard();
        return status_;
    }
    // A file filled by name is renamed or copied only while the name still holds the very file
    // made for it.
    if (!temporary_.empty()) {
        struct stat now {};
        if (::lstat(temporary_.c_str(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != temporaryDevice_ ||
            now.st_ino != temporaryInode_) {
            temporary_.clear();  // not ours any more: left alone
            fail({WriteError::Other, ESTALE});
            discard();
            return status_;
        }
    }
    if (kind_ == Kind::Replace) {
        if (::close(fd_) != 0) fail(failure(errno));
        fd_ = -1;
        // rename() replaces a link of that name itself, never the file it points to.
        if (status_.ok() && ::rename(temporary_.c_str(), target_.c_str()) != 0) fail(failure(errno));
        if (status_.ok()) temporary_.clear();
    } else if (scratchFd_ >= 0) {
        // The filled scratch file out to the stream, a piece at a time.
        const PipeSignalHeld held;
        std::vector<char> piece(1 << 18);
        if (::lseek(scratchFd_, 0, SEEK_SET) != 0) fail(failure(errno));
        while (status_.ok()) {
            const ssize_t n = ::read(scratchFd_, piece.data(), piece.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail(failure(errno));
            if (n <= 0) break;
            if (const int error = writeAll(fd_, {piece.data(), static_cast<std::size_t>(n)}))
                fail(streamFailure(error));
        }
    }
    if (kind_ == Kind::Stream && fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR) fail(streamFailure(errno));
    fd_ = -1;
    discard();
    return status_;
}

WriteResult writeFileAtomically(const fs::path& path, std::string_view bytes)
{
    OutputFile file = OutputFile::open(path);
    file.write(bytes);
    return file.commit();
}

bool isOwnTemporaryName(std::string_view name)
{
    const std::size_t base = kTemporaryPrefix.size() + 8 + kTemporarySuffix.size();
    if (name.size() < base || !name.starts_with(kTemporaryPrefix) ||
        name.substr(kTemporaryPrefix.size() + 8, kTemporarySuffix.size()) != kTemporarySuffix)
        return false;
    const std::string_view digits = name.substr(kTemporaryPrefix.size(), 8);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return false;
    // A fill ending: a dot and up to eight lower-case letters or digits.
    const std::string_view ending = name.substr(base);
    if (ending.empty()) return true;
    return ending.size() >= 2 && ending.size() <= 9 && ending[0] == '.' &&
        std::all_of(ending.begin() + 1, ending.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

void removeStaleTemporaries(const fs::path& folder)
{
    std::error_code listing;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, listing), end; !listing && it != end; it.increment(listing)) {
        const fs::directory_entry& entry = *it;
        if (!isOwnTemporaryName(entry.path().filename().string())) continue;
        // Only plain files: a link or folder of that name is not something a writer made. An entry
        // that cannot be looked at is passed over, not the rest of the folder.
        std::error_code error;
        if (entry.is_symlink(error) || error || !entry.is_regular_file(error) || error) continue;
        const auto written = entry.last_write_time(error);
        if (error || now - written < kStaleTemporaryAge) continue;
        fs::remove(entry.path(), error);
    }
}

SystemWrite replaceSystemWriteForTesting(SystemWrite write) { return systemWrite.exchange(write); }

}  // namespace kestrel
