#include "files/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "support/file_faults.h"
#include "support/whole_file.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

mode_t modeOf(const fs::path& path)
{
    struct stat s {};
    return ::lstat(path.c_str(), &s) == 0 ? s.st_mode & 07777 : 0;
}

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device entropy;
        for (fs::path* folder : {&folder_, &elsewhere_}) {
            *folder = fs::temp_directory_path() / ("kestrel-files-test-" + std::to_string(entropy()));
            fs::create_directories(*folder);
        }
    }
    void TearDown() override
    {
        for (const fs::path& folder : {folder_, elsewhere_}) {
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
            fs::remove_all(folder);
        }
    }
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
    const mode_t umask = ::umask(0);
    ::umask(umask);
    EXPECT_EQ(modeOf(file), 0666 & ~umask) << "a new file is made as any program makes one";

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
    fs::current_path(folder_);
    const WriteResult bare = writeFileAtomically("bare.txt", "x");
    fs::current_path(previous);
    ASSERT_TRUE(bare.ok());
    EXPECT_EQ(testing::readWholeFile(folder_ / "bare.txt"), "x");
}

TEST_F(AtomicFile, WhatStandsUnderTheNameDecides)
{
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
             fs::create_symlink(outside, path);
         },
         WriteError::None},
        {"a named pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, WriteError::None},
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
        fs::remove_all(path);
        ::chmod(outside.c_str(), 0644);
        writeFile(outside, "someone's file");
        c.arrange(path);
        const fs::file_type before = fs::symlink_status(path).type();
        const WriteResult result = writeFileAtomically(path, "new");
        EXPECT_EQ(result.error, c.error) << c.what;
        EXPECT_EQ(result.systemError, 0) << c.what;
        EXPECT_EQ(testing::readWholeFile(outside), "someone's file") << c.what;
        EXPECT_FALSE(fs::exists(elsewhere_ / "none")) << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere_), fs::directory_iterator()), 1) << c.what;
        if (result.ok()) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << c.what;
            EXPECT_EQ(testing::readWholeFile(path), "new") << c.what;
        } else {
            EXPECT_EQ(fs::symlink_status(path).type(), before) << c.what;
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
        {"no name at all", folder_ / "", WriteError::FolderInTheWay},
    };
    for (const auto& c : cases) {
        const WriteResult result = writeFileAtomically(c.path, "x");
        EXPECT_EQ(result.error, c.error) << c.what;
        EXPECT_FALSE(result.ok()) << c.what;
    }
    EXPECT_EQ(entries(), std::set<std::string>{"plain"});
    EXPECT_EQ(testing::readWholeFile(folder_ / "plain"), "a file, not a folder");
}

TEST_F(AtomicFile, ReadOnlyFolderKeepsTheOldFile)
{
    writeFile(folder_ / "B2F.dat", "old");
    testing::makeReadOnlyForEveryone(folder_);
    WriteResult result;
    {
        testing::AsUnprivilegedUser nobody({folder_});
        if (!nobody.active()) GTEST_SKIP() << nobody.why;
        result = writeFileAtomically(folder_ / "B2F.dat", "new");
    }
    EXPECT_EQ(result.error, WriteError::FolderNotWritable);
    EXPECT_EQ(result.systemError, EACCES);
    EXPECT_EQ(testing::readWholeFile(folder_ / "B2F.dat"), "old");
    EXPECT_EQ(entries(), std::set<std::string>{"B2F.dat"});
}

TEST_F(AtomicFile, AFullDiskKeepsTheOldFileWhole)
{
    const fs::path file = folder_ / "graph.svg";
    const std::string old(100000, 'o');
    writeFile(file, old);
    WriteResult result;
    std::vector<fs::path> writtenInto;
    {
        testing::FullDisk disk(61440);
        result = writeFileAtomically(file, std::string(200000, 'n'));
        writtenInto = disk.written();
    }
    EXPECT_EQ(result.error, WriteError::DiskFull);
    EXPECT_EQ(result.systemError, ENOSPC);
    EXPECT_EQ(testing::readWholeFile(file), old);
    EXPECT_EQ(entries(), std::set<std::string>{"graph.svg"}) << "the cut-off temporary is removed";

    // The new bytes went into one temporary beside the file, named by the one rule.
    ASSERT_FALSE(writtenInto.empty());
    for (const fs::path& temporary : writtenInto) {
        EXPECT_EQ(temporary, writtenInto.front());
        EXPECT_EQ(temporary.parent_path(), fs::canonical(folder_));
        EXPECT_TRUE(isOwnTemporaryName(temporary.filename().string())) << temporary;
    }
}

TEST_F(AtomicFile, RemovesOnlyItsOwnStaleTemporaries)
{
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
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
    };
    writeFile(elsewhere_ / "t", "someone's file");
    for (const auto& c : cases) {
        c.make(folder_ / c.name);
        if (!fs::is_symlink(folder_ / c.name)) fs::last_write_time(folder_ / c.name, c.written);
    }
    removeStaleTemporaries(folder_);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(fs::symlink_status(folder_ / c.name)), !c.removed) << c.name;
    EXPECT_EQ(testing::readWholeFile(elsewhere_ / "t"), "someone's file");

    removeStaleTemporaries(folder_ / "no-such-folder");  // nothing to do, nothing thrown
}

}  // namespace
}  // namespace kestrel
