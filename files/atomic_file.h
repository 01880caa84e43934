#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

// The one writer of every file Kestrel makes: the program's B2F.dat, exported images and spectra,
// the solver's result. Standard library and POSIX only, so the solver can use it too.
namespace kestrel {

// Why a write failed. The callers put it into their users' language; one code per reason a
// user can act on, the rest as Other with the system's error number.
enum class WriteError {
    None,
    NameTooLong,  // the name or path is too long for the file system
    FolderMissing,  // the folder is not there (or a part of its path is no folder)
    FolderInTheWay,  // a folder has the file's name
    ReadOnlyFile,  // a file of that name has no write permission at all: kept, for root too
    DiskFull,  // no space or quota left (a device such as /dev/full says so too)
    FolderNotWritable,  // no permission to make or replace a file in the folder
    ReadOnlyDrive,  // the file system is mounted read-only
    NoFileName,  // the name is empty or ends in a slash, and no folder has it
    BlockDevice,  // a disk device: never written to
    NoReader,  // a named pipe that no program reads (within kPipeReaderWait), or whose reader left
    NotPermitted,  // a device or an open descriptor the user may not write to
    Other,  // systemError says what
};

struct WriteResult {
    WriteError error = WriteError::None;
    int systemError = 0;  // the errno behind the failure; 0 when the writer's own rule refused
    bool ok() const { return error == WriteError::None; }
};

// What the name stands for decides how it is written, for every file of the program:
// - nothing, or a regular file: the bytes go into a new temporary file in the same folder, which
//   is renamed over the name once whole (without waiting for the disk). A reader meets the old
//   file or the whole new one; on any failure the old file is left as it was and no temporary
//   remains. A replaced file passes its permission bits on; one without any write permission is
//   refused and kept (its owner marked it so; that binds root as well).
// - a symbolic link to a regular file, to nothing or to a folder: replaced by the new file
//   itself; its target is never written (a link dropped into a shared folder cannot make the user
//   overwrite a file elsewhere). A link to a socket, and a socket, are replaced likewise.
// - one of the program's own open descriptors (/dev/stdout, /dev/stderr, /dev/fd/N,
//   /proc/self/fd/N, directly or through links): written to through that descriptor, whatever it
//   is open on, because that is where the user's shell sent the output.
// - a character device (a terminal, /dev/null, /dev/full) or a named pipe, directly or through a
//   link: written to as a stream, never replaced. A pipe is waited for kPipeReaderWait at most
//   for a program that reads it, then refused. A stream cannot keep "the old file whole": what
//   was written before a failure stays written.
// - a block device (a disk) is refused, and so is a folder of that name.
inline constexpr std::chrono::milliseconds kPipeReaderWait{2000};

// A file being written by those rules. Its bytes are appended with write(), or, for a library
// that writes only to a named file (libmcpl), a new empty file of that name is filled by the
// caller (fillPath()). commit() puts the whole file in place; a file destroyed without it leaves
// no temporary behind (and the old file, where there was one, as it was).
class OutputFile {
public:
    // `fillEnding`, when not empty, asks for a file to fill by name, its name ending so (".mcpl":
    // libmcpl appends that ending to any name without it). For a stream it is a scratch file in
    // the system's temporary folder, copied to the stream by commit().
    static OutputFile open(const std::filesystem::path& path, std::string_view fillEnding = {});

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // The first failure, open's refusal included; ok while nothing failed.
    const WriteResult& status() const { return status_; }
    bool ok() const { return status_.ok(); }
    bool isStream() const { return kind_ == Kind::Stream; }
    // The file to fill, when a fill ending was asked for.
    const std::filesystem::path& fillPath() const { return fillPath_; }

    // Appends bytes (not to a file being filled by name).
    WriteResult write(std::string_view bytes);
    // A caller that filled the file by name and met a failure of the disk says so here: the file
    // is then given up as any failed one.
    void fail(WriteResult failure);
    // The whole file in place: the temporary renamed over the name, or the filled scratch file
    // copied to the stream. After a failure it only cleans up and returns the failure.
    WriteResult commit();

private:
    enum class Kind { Failed, Replace, Stream };
    OutputFile() = default;
    void discard();

    Kind kind_ = Kind::Failed;
    WriteResult status_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;  // beside the target, or the stream's scratch file
    std::filesystem::path fillPath_;
    int fd_ = -1;  // the temporary (Replace) or the stream (Stream)
    int scratchFd_ = -1;  // a stream's scratch file, while it is filled by name
    dev_t temporaryDevice_ = 0;
    ino_t temporaryInode_ = 0;
    bool done_ = false;
};

// Writes `bytes` as the file `path` as a whole, by the rules above.
WriteResult writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The temporaries of program and solver alike: ".kestrel-" + 8 lower-case hex digits + ".tmp",
// short so that a name at the file system's limit still has one; a temporary filled by name
// (OutputFile's fill ending) has that ending after it (".kestrel-0123abcd.tmp.mcpl").
inline constexpr std::string_view kTemporaryPrefix = ".kestrel-";
inline constexpr std::string_view kTemporarySuffix = ".tmp";
bool isOwnTemporaryName(std::string_view name);

// A writer killed between creating and renaming its temporary leaves it behind. Removes the
// regular files in `folder` named as temporaries that are at least this old: a younger one may
// belong to a writer busy right now (a write takes milliseconds; a large particle list is
// written to without pause, so its temporary stays young until it is renamed).
inline constexpr std::chrono::seconds kStaleTemporaryAge{60};
void removeStaleTemporaries(const std::filesystem::path& folder);

// Tests stand in for the system's write(2) here to meet a full disk without filling one.
// Returns the function used before; nullptr restores the system's.
using SystemWrite = ssize_t (*)(int fd, const void* data, std::size_t size);
SystemWrite replaceSystemWriteForTesting(SystemWrite write);

}  // namespace kestrel
