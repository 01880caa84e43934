/*
 * Tests for writeFileAtomically, removeStaleTemporaries, isOwnTemporaryName and OutputFile, run
 * against real folders made fresh for each test. Each case sets up what stands under the target
 * name: a file, link, folder, pipe, descriptor or device. It then calls the writer and checks the
 * WriteError returned, the bytes that landed, the permissions kept, and that no temporary is left
 * behind. The fixture makes two random folders: folder_ holds the targets and elsewhere_ holds
 * what links point at, so any write through a link shows up there. Helpers from support/ read
 * files whole, limit how much a write may store, and run code as an unprivileged user.
 */
#include "files/atomic_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "support/file_faults.h"
#include "support/whole_file.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps "\r\n" byte for byte. The stream is a temporary, so the file is closed before
// the next statement. Failures are not checked, so a broken setup only surfaces in later
// assertions.
void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

mode_t modeOf(const fs::path& path)
{
    struct stat s {};
    // Uses lstat, so a link reports its own mode and not its target's. A missing name gives 0. The
    // mask keeps the permission bits plus setuid, setgid and sticky.
    return ::lstat(path.c_str(), &s) == 0 ? s.st_mode & 07777 : 0;
}

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both folders draw their suffix from random_device, so separate test runs get separate
        // folders.
        std::random_device entropy;
        for (fs::path* folder : {&folder_, &elsewhere_}) {
            *folder = fs::temp_directory_path() / ("kestrel-files-test-" + std::to_string(entropy()));
            fs::create_directories(*folder);
        }
    }
    void TearDown() override
    {
        for (const fs::path& folder : {folder_, elsewhere_}) {
            // Owner permissions are added back first because a test may leave a folder unwritable,
            // and remove_all could not delete its entries otherwise.
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
            fs::remove_all(folder);
        }
    }
    // Lists folder_ alone by file name. Tests compare the result against the expected set to prove
    // no temporary file stays behind.
    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder_;
    fs::path elsewhere_;
};

TEST_F(AtomicFile, WritesTheWholeFileAndReplacesAnOldOneKeepingItsPermissions)
{
    const fs::path file = folder_ / "B2F.dat";
    ASSERT_TRUE(writeFileAtomically(file, "a\r\nb\r\n").ok());
    EXPECT_EQ(testing::readWholeFile(file), "a\r\nb\r\n");
    // No call reads the umask without setting it, so it is set to 0 and restored at once. With
    // umask 022 the expected mode is 0666 & ~022 = 0644.
    const mode_t umask = ::umask(0);
    ::umask(umask);
    EXPECT_EQ(modeOf(file), 0666 & ~umask) << "a new file is made as any program makes one";

    // Each round overwrites a longer old file with "c", so a leftover tail of old bytes would show
    // up. The four modes vary each class's bits, to check the replaced file's mode is carried
    // over.
    for (const mode_t mode : {0600, 0640, 0604, 0660}) {
        writeFile(file, "old contents that are longer than the new ones");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        const WriteResult result = writeFileAtomically(file, "c");
        ASSERT_TRUE(result.ok()) << mode;
        EXPECT_EQ(modeOf(file), mode) << "the replaced file's permissions stay";
        EXPECT_EQ(testing::readWholeFile(file), "c");
    }
    EXPECT_EQ(entries(), std::set<std::string>{"B2F.dat"}) << "no temporary file left";

    // A bare name is written in the current folder.
    const fs::path previous = fs::current_path();
    // Changes the current folder for the whole process. It is restored before the ASSERT below, so
    // a failure that returns early cannot leave the process inside folder_, which TearDown
    // deletes.
    fs::current_path(folder_);
    const WriteResult bare = writeFileAtomically("bare.txt", "x");
    fs::current_path(previous);
    ASSERT_TRUE(bare.ok());
    EXPECT_EQ(testing::readWholeFile(folder_ / "bare.txt"), "x");
}

TEST_F(AtomicFile, WhatStandsUnderTheNameDecides)
{
    // The file every link case points at. Its content is checked after each write to prove nothing
    // is written through a link.
    const fs::path outside = elsewhere_ / "own.txt";
    const struct {
        const char* what;
        std::function<void(const fs::path& path)> arrange;
        WriteError error;
    } cases[] = {
        {"a link to a file elsewhere", [&](const fs::path& path) { fs::create_symlink(outside, path); },
         WriteError::None},
        {"a link to nowhere", [&](const fs::path& path) { fs::create_symlink(elsewhere_ / "none", path); },
         WriteError::None},
        {"a link to a folder", [&](const fs::path& path) { fs::create_directory_symlink(elsewhere_, path); },
         WriteError::None},
        {"a link to a read-only file",
         [&](const fs::path& path) {
             ::chmod(outside.c_str(), 0444);
             // Only the link's target is read-only. The link itself is still replaced, so this
             // case expects success.
             fs::create_symlink(outside, path);
         },
         WriteError::None},
        {"a file without any write permission",
         [](const fs::path& path) {
             writeFile(path, "kept");
             ::chmod(path.c_str(), 0444);
         },
         WriteError::ReadOnlyFile},
        {"a folder",
         [](const fs::path& path) {
             fs::create_directory(path);
             writeFile(path / "keep.txt", "kept");
         },
         WriteError::FolderInTheWay},
        {"an empty folder", [](const fs::path& path) { fs::create_directory(path); }, WriteError::FolderInTheWay},
    };
    const fs::path path = folder_ / "result.csv";
    for (const auto& c : cases) {
        // Clears the previous case's entry. The chmod restores write permission on outside, which
        // the read-only-target case removed, so writeFile below can refill it.
        fs::remove_all(path);
        ::chmod(outside.c_str(), 0644);
        writeFile(outside, "someone's file");
        c.arrange(path);
        // Taken with symlink_status, so a link counts as a link. A refused write must leave
        // exactly this kind of entry.
        const fs::file_type before = fs::symlink_status(path).type();
        const WriteResult result = writeFileAtomically(path, "new");
        EXPECT_EQ(result.error, c.error) << c.what;
        // Every case here, accepted or refused, expects systemError to stay 0.
        EXPECT_EQ(result.systemError, 0) << c.what;
        EXPECT_EQ(testing::readWholeFile(outside), "someone's file") << c.what;
        // The dangling link's target must not be created, and elsewhere_ must still hold only
        // own.txt.
        EXPECT_FALSE(fs::exists(elsewhere_ / "none")) << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere_), fs::directory_iterator()), 1) << c.what;
        if (result.ok()) {
            // On success the name is now a regular file of its own, not the link it was.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << c.what;
            EXPECT_EQ(testing::readWholeFile(path), "new") << c.what;
        } else {
            EXPECT_EQ(fs::symlink_status(path).type(), before) << c.what;
            // A refused read-only file keeps both its content and its 0444 mode.
            if (before == fs::file_type::regular) {
                EXPECT_EQ(testing::readWholeFile(path), "kept") << c.what;
                EXPECT_EQ(modeOf(path), 0444) << c.what;
            }
            if (fs::exists(path / "keep.txt")) EXPECT_EQ(testing::readWholeFile(path / "keep.txt"), "kept") << c.what;
        }
        EXPECT_EQ(entries(), std::set<std::string>{"result.csv"}) << c.what << ": no temporary file left";
    }
}

TEST_F(AtomicFile, FailuresAreNamedAndLeaveNothingBehind)
{
    // A regular file standing where a folder would have to be.
    writeFile(folder_ / "plain", "a file, not a folder");
    const struct {
        const char* what;
        fs::path path;
        WriteError error;
    } cases[] = {
        {"a missing folder", folder_ / "no-such-folder" / "B2F.dat", WriteError::FolderMissing},
        {"a file where a folder should be", folder_ / "plain" / "B2F.dat", WriteError::FolderMissing},
        {"a name too long for the file system", folder_ / std::string(300, 'x'), WriteError::NameTooLong},
        {"the name of the folder itself", folder_ / ".", WriteError::FolderInTheWay},
        {"the folder above", folder_ / "..", WriteError::FolderInTheWay},
        {"the folder's own name, ending in a slash", folder_ / "", WriteError::FolderInTheWay},
        {"a name ending in a slash, no folder of it", folder_ / "newdir" / "", WriteError::NoFileName},
        {"a file's name ending in a slash", folder_ / "plain" / "", WriteError::NoFileName},
        {"no name at all", fs::path(), WriteError::NoFileName},
    };
    for (const auto& c : cases) {
        const WriteResult result = writeFileAtomically(c.path, "x");
        EXPECT_EQ(result.error, c.error) << c.what;
        EXPECT_FALSE(result.ok()) << c.what;
    }
    // After every refusal, only the prepared file remains and it is unchanged.
    EXPECT_EQ(entries(), std::set<std::string>{"plain"});
    EXPECT_EQ(testing::readWholeFile(folder_ / "plain"), "a file, not a folder");
}

TEST_F(AtomicFile, ReadOnlyFolderKeepsTheOldFile)
{
    writeFile(folder_ / "B2F.dat", "old");
    testing::makeReadOnlyForEveryone(folder_);
    WriteResult result;
    {
        // The write runs inside this scope. When active() is false the test is skipped with why as
        // the reason. result lives outside so the checks run after the scope ends.
        testing::AsUnprivilegedUser nobody({folder_});
        if (!nobody.active()) GTEST_SKIP() << nobody.why;
        result = writeFileAtomically(folder_ / "B2F.dat", "new");
    }
    EXPECT_EQ(result.error, WriteError::FolderNotWritable);
    // The system error passes through as the raw errno.
    EXPECT_EQ(result.systemError, EACCES);
    EXPECT_EQ(testing::readWholeFile(folder_ / "B2F.dat"), "old");
    EXPECT_EQ(entries(), std::set<std::string>{"B2F.dat"});
}

TEST_F(AtomicFile, AFullDiskKeepsTheOldFileWhole)
{
    const fs::path file = folder_ / "graph.svg";
    // The old file is 100000 bytes and the new content 200000. Any mix of the two, or a cut-off
    // copy, would fail the comparison below.
    const std::string old(100000, 'o');
    writeFile(file, old);
    WriteResult result;
    std::vector<fs::path> writtenInto;
    {
        testing::FullDisk disk(61440);
        result = writeFileAtomically(file, std::string(200000, 'n'));
        // Read inside the scope, while disk still exists.
        writtenInto = disk.written();
    }
    EXPECT_EQ(result.error, WriteError::DiskFull);
    EXPECT_EQ(result.systemError, ENOSPC);
    EXPECT_EQ(testing::readWholeFile(file), old);
    EXPECT_EQ(entries(), std::set<std::string>{"graph.svg"}) << "the cut-off temporary is removed";

    // The new bytes went into one temporary beside the file, named by the one rule.
    ASSERT_FALSE(writtenInto.empty());
    // Every write went into one path, in the canonical folder_ (canonical because the temporary
    // folder's path may hold links), with a name isOwnTemporaryName accepts.
    for (const fs::path& temporary : writtenInto) {
        EXPECT_EQ(temporary, writtenInto.front());
        EXPECT_EQ(temporary.parent_path(), fs::canonical(folder_));
        EXPECT_TRUE(isOwnTemporaryName(temporary.filename().string())) << temporary;
    }
}

TEST_F(AtomicFile, RemovesOnlyItsOwnStaleTemporaries)
{
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Five seconds younger than kStaleTemporaryAge, so the cleanup treats such a file as still
    // being written.
    const auto lately = fs::file_time_type::clock::now() - kStaleTemporaryAge + std::chrono::seconds(5);
    const struct {
        const char* name;
        std::function<void(const fs::path& path)> make;
        fs::file_time_type written;
        bool removed;
    } cases[] = {
        {".kestrel-0123abcd.tmp", [](const fs::path& p) { writeFile(p, "x"); }, old, true},
        {".kestrel-89ef4567.tmp", [](const fs::path& p) { writeFile(p, "x"); }, lately, false},  // being written
        {".kestrel-0123ABCD.tmp", [](const fs::path& p) { writeFile(p, "x"); }, old, false},
        {".kestrel-notmine.tmp", [](const fs::path& p) { writeFile(p, "x"); }, old, false},
        {".kestrel-0123abcd5.tmp", [](const fs::path& p) { writeFile(p, "x"); }, old, false},
        {"kestrel-0123abcd.tmp", [](const fs::path& p) { writeFile(p, "x"); }, old, false},
        {"notes.tmp", [](const fs::path& p) { writeFile(p, "x"); }, old, false},
        {".kestrel-aaaaaaaa.tmp", [](const fs::path& p) { fs::create_directory(p); }, old, false},
        {".kestrel-bbbbbbbb.tmp", [&](const fs::path& p) { fs::create_symlink(elsewhere_ / "t", p); }, old, false},
        // A temporary a library filled by name (a particle list), killed before its rename.
        {".kestrel-4567cdef.tmp.mcpl", [](const fs::path& p) { writeFile(p, "x"); }, old, true},
        {".kestrel-4567cdee.tmp.mcpl", [](const fs::path& p) { writeFile(p, "x"); }, lately, false},
        {".kestrel-4567cded.tmp.MCPL", [](const fs::path& p) { writeFile(p, "x"); }, old, false},
        {".kestrel-4567cdec.tmp.", [](const fs::path& p) { writeFile(p, "x"); }, old, false},
        {".kestrel-4567cdeb.tmp.particles", [](const fs::path& p) { writeFile(p, "x"); }, old, false},
        {".kestrel-mcpl-a1B2c3.mcpl", [](const fs::path& p) { writeFile(p, "x"); }, old, false},
    };
    writeFile(elsewhere_ / "t", "someone's file");
    for (const auto& c : cases) {
        c.make(folder_ / c.name);
        // last_write_time on a link would change its target's time, so links keep the times they
        // were made with.
        if (!fs::is_symlink(folder_ / c.name)) fs::last_write_time(folder_ / c.name, c.written);
    }
    removeStaleTemporaries(folder_);
    // symlink_status makes a kept link count as existing even when its target is missing. In this
    // table only the two old regular files, one plain .tmp and one .tmp.mcpl, are expected to go.
    for (const auto& c : cases) EXPECT_EQ(fs::exists(fs::symlink_status(folder_ / c.name)), !c.removed) << c.name;
    // The cleanup does not follow the link to delete or touch its target.
    EXPECT_EQ(testing::readWholeFile(elsewhere_ / "t"), "someone's file");

    removeStaleTemporaries(folder_ / "no-such-folder");  // nothing to do, nothing thrown
}

// What the name stands for decides how it is written: a device, a pipe or one of the program's own
// descriptors (directly or through a link) is written to as a stream and stays what it was; a disk
// device is refused; a link to a regular file is replaced, its target never written.
TEST_F(AtomicFile, OutputTargetsAreWrittenByWhatTheyAre)
{
    // Bytes a pipe's reader gets, read on a thread of their own until the writer closes.
    struct Reader {
        std::string got;
        std::thread thread;
        explicit Reader(const fs::path& fifo)
            : thread([this, fifo] {
                  // Opening a FIFO for reading blocks until a writer opens it. The loop then reads
                  // until end of file, which comes when the writer closes. The Reader is built
                  // before the write, so the writer finds a reader.
                  const int fd = ::open(fifo.c_str(), O_RDONLY);
                  char buffer[4096];
                  for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
                  if (fd >= 0) ::close(fd);
              })
        {}
        std::string join()
        {
            thread.join();
            return got;
        }
    };
    const fs::path fifo = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A file the shell opened for the program (kestrel -o /dev/stdout > shell.txt).
    const fs::path shellFile = elsewhere_ / "shell.txt";
    // Stands for a file the shell opened for the program. Later cases reach it through
    // /proc/self/fd and /dev/fd paths.
    const int shellFd = ::open(shellFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(shellFd, 0);
    // The same file opened read-only, so writing through its descriptor path must be refused as
    // NotPermitted.
    const int readOnlyFd = ::open(shellFile.c_str(), O_RDONLY | O_CLOEXEC);
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    const auto fdPath = [](int fd) { return "/proc/self/fd/" + std::to_string(fd); };
    // A disk device, where this machine shows one; it is never opened.
    fs::path disk;
    for (const auto& entry : fs::directory_iterator("/dev")) {
        struct stat s {};
        // Keeps the last block device found in /dev. disk stays empty when there is none, and the
        // loop below skips cases whose name is empty.
        if (::lstat(entry.path().c_str(), &s) == 0 && S_ISBLK(s.st_mode)) disk = entry.path();
    }

    const struct {
        const char* what;
        fs::path name;
        std::function<void()> arrange;
        WriteError error;
        std::function<std::string()> received;  // where the bytes went, for a stream
    } cases[] = {
        {"the null device", "/dev/null", {}, WriteError::None, {}},
        {"the full device", "/dev/full", {}, WriteError::DiskFull, {}},
        {"a link to the null device", folder_ / "null.csv",
         [&] { fs::create_symlink("/dev/null", folder_ / "null.csv"); }, WriteError::None, {}},
        {"a pipe nobody reads", fifo, {}, WriteError::NoReader, {}},
        {"a pipe with a reader", fifo, {}, WriteError::None, {}},
        {"a link to a pipe with a reader", folder_ / "to-pipe", [&] { fs::create_symlink(fifo, folder_ / "to-pipe"); },
         WriteError::None, {}},
        {"a descriptor that is a pipe", "/dev/fd/" + std::to_string(pipeFds[1]), {}, WriteError::None,
         [&] {
             char buffer[256];
             // Reads what the writer already put in the pipe, in one read of up to 256 bytes.
             const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
             return std::string(buffer, n > 0 ? n : 0);
         }},
        {"a link to a descriptor open on a file", folder_ / "stdout",
         [&] { fs::create_symlink(fdPath(shellFd), folder_ / "stdout"); }, WriteError::None,
         [&] { return testing::readWholeFile(shellFile); }},
        {"a descriptor open for reading only", fdPath(readOnlyFd), {}, WriteError::NotPermitted, {}},
        {"a disk device", disk, {}, WriteError::BlockDevice, {}},
        {"a link to a disk device", folder_ / "disk", [&] { fs::create_symlink(disk, folder_ / "disk"); },
         WriteError::BlockDevice, {}},
    };
    for (const auto& c : cases) {
        if (c.name.empty()) {
            std::cout << "no disk device here: " << c.what << " not tried\n";
            continue;
        }
        if (c.arrange) c.arrange();
        const fs::file_type before = fs::symlink_status(c.name).type();
        // The case's description decides whether a Reader is started. Both pipe cases use the same
        // FIFO: the one with no reader must fail, and the others must deliver.
        const bool read = std::string(c.what).find("with a reader") != std::string::npos;
        std::optional<Reader> reader;
        if (read) reader.emplace(fifo);
        const auto began = std::chrono::steady_clock::now();
        const WriteResult result = writeFileAtomically(c.name, "new\n");
        EXPECT_EQ(result.error, c.error) << c.what;
        if (read) EXPECT_EQ(reader->join(), "new\n") << c.what;
        if (c.received) EXPECT_EQ(c.received(), "new\n") << c.what;
        // A missing reader is reported only after waiting at least kPipeReaderWait.
        if (c.error == WriteError::NoReader)
            EXPECT_GE(std::chrono::steady_clock::now() - began, kPipeReaderWait) << "a reader is waited for";
        // Stream targets and links to them keep their file type; none is replaced by a file.
        EXPECT_EQ(fs::symlink_status(c.name).type(), before) << c.what << ": never replaced";
    }
    // The device and the FIFO keep their type after all the writes. Only temporaries are banned
    // from folder_, since the pipe and the links made above stay there.
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_FALSE(isOwnTemporaryName(entry.path().filename().string())) << entry.path();
    for (int fd : {shellFd, readOnlyFd, pipeFds[0], pipeFds[1]}) ::close(fd);
}

// A stream meets a full disk (through the writer's seam) or a reader that goes away as any
// writer: a reason, and the program goes on (no SIGPIPE ends it).
TEST_F(AtomicFile, AStreamThatFailsSaysWhy)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    const fs::path end = "/dev/fd/" + std::to_string(pipeFds[1]);
    {
        // Three bytes is less than the message, so the write to the pipe must fail as DiskFull.
        testing::FullDisk disk(3);
        EXPECT_EQ(writeFileAtomically(end, "more than three bytes").error, WriteError::DiskFull);
    }
    ::close(pipeFds[0]);
    const WriteResult gone = writeFileAtomically(end, "nobody reads this");
    EXPECT_EQ(gone.error, WriteError::NoReader);
    EXPECT_EQ(gone.systemError, EPIPE);
    ::close(pipeFds[1]);
}

// A file a library fills by name: a temporary with the ending the library wants, beside the
// target (for a stream: in the temporary folder, copied out), renamed or copied at the commit;
// given up, nothing stays behind; swapped for a link meanwhile, it is not used.
TEST_F(AtomicFile, AFileFilledByNameFollowsTheSameRules)
{
    const fs::path target = folder_ / "list.mcpl";
    writeFile(target, "old");
    ::chmod(target.c_str(), 0640);
    {
        // Opening with an ending gives a temporary beside the target that a library can fill by
        // path. While it exists, write() refuses with Other. The scope ends without a commit, so
        // the temporary is removed and the target is left as it was.
        OutputFile file = OutputFile::open(target, ".mcpl");
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(file.fillPath().parent_path(), folder_);
        EXPECT_TRUE(file.fillPath().string().ends_with(".mcpl"));
        EXPECT_TRUE(isOwnTemporaryName(file.fillPath().filename().string()));
        EXPECT_EQ(file.write("x").error, WriteError::Other) << "a filled file has one writer";
    }
    EXPECT_EQ(testing::readWholeFile(target), "old") << "given up: the old file as it was";
    EXPECT_EQ(entries(), std::set<std::string>{"list.mcpl"});

    OutputFile file = OutputFile::open(target, ".mcpl");
    // Plays the library: the content goes in through fillPath, not through the OutputFile.
    writeFile(file.fillPath(), "filled by name");
    ASSERT_TRUE(file.commit().ok());
    EXPECT_EQ(testing::readWholeFile(target), "filled by name");
    // The commit keeps the replaced file's 0640 mode.
    EXPECT_EQ(modeOf(target), 0640);
    EXPECT_EQ(entries(), std::set<std::string>{"list.mcpl"});

    // A disk that filled while the library wrote: the caller says so and nothing is renamed.
    OutputFile full = OutputFile::open(target, ".mcpl");
    writeFile(full.fillPath(), "half");
    // fail() records the library's error. commit() then returns that error, and nothing is
    // renamed.
    full.fail({WriteError::DiskFull, ENOSPC});
    EXPECT_EQ(full.commit().error, WriteError::DiskFull);
    EXPECT_EQ(testing::readWholeFile(target), "filled by name");
    EXPECT_EQ(entries(), std::set<std::string>{"list.mcpl"});

    // The temporary's name taken over by a link to someone's file: neither is renamed over the target.
    writeFile(elsewhere_ / "own.txt", "someone's file");
    OutputFile swapped = OutputFile::open(target, ".mcpl");
    const fs::path temporary = swapped.fillPath();
    // The temporary is replaced by a link under the same name. The commit must refuse it and leave
    // both the link and the target as they were.
    fs::remove(temporary);
    fs::create_symlink(elsewhere_ / "own.txt", temporary);
    EXPECT_FALSE(swapped.commit().ok());
    EXPECT_EQ(testing::readWholeFile(target), "filled by name");
    EXPECT_TRUE(fs::is_symlink(temporary)) << "not ours: left alone";
    fs::remove(temporary);

    // A stream: the scratch file lies in the temporary folder and is copied out at the commit.
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    OutputFile stream = OutputFile::open("/dev/fd/" + std::to_string(pipeFds[1]), ".mcpl");
    ASSERT_TRUE(stream.ok());
    EXPECT_TRUE(stream.isStream());
    const fs::path scratch = stream.fillPath();
    // For a stream, the scratch file lies in the system temporary folder. The commit copies it out
    // to the pipe and then deletes it.
    EXPECT_EQ(scratch.parent_path(), fs::temp_directory_path());
    writeFile(scratch, "particles");
    ASSERT_TRUE(stream.commit().ok());
    ::close(pipeFds[1]);
    char buffer[64];
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n > 0 ? n : 0), "particles");
    EXPECT_FALSE(fs::exists(scratch));
    ::close(pipeFds[0]);
}

}  // namespace
}  // namespace kestrel
