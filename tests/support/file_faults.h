#pragma once
// Faults a writer must survive, arranged for a test: a folder it may not write into, for root
// too, and a full disk. Standard library and POSIX only, for the solver's tests as well.
#include <grp.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "files/atomic_file.h"

namespace kestrel::testing {

// While it lives, the calling thread acts as the user and group nobody (65534), so that folder
// permissions bind a test run by root, as the CI's is. For any other user it does nothing:
// permissions bind already. Processes started meanwhile (std::system) inherit it.
//
// glibc's setresuid() changes every thread of the process for good; the system calls below
// change only this thread, and the saved ids stay 0, so the destructor can return to root.
class AsUnprivilegedUser {
public:
    static constexpr unsigned kNobody = 65534;

    // `mustReach`: the folders (or programs) the test needs nobody to reach through their parents.
    explicit AsUnprivilegedUser(std::initializer_list<std::filesystem::path> mustReach)
    {
        if (::geteuid() != 0) return;
        groups_.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        if (::getgroups(static_cast<int>(groups_.size()), groups_.data()) < 0) groups_.clear();
        dropped_ = ::syscall(SYS_setgroups, 0, nullptr) == 0 && ::syscall(SYS_setresgid, kNobody, kNobody, 0) == 0 &&
            ::syscall(SYS_setresuid, kNobody, kNobody, 0) == 0;
        if (!dropped_) {
            why = std::string("root cannot act as the user nobody here: ") + std::strerror(errno);
            restore();
            return;
        }
        for (const std::filesystem::path& path : mustReach) {
            if (::access(path.c_str(), X_OK) == 0) continue;
            why = "the user nobody cannot reach " + path.string() + " (under a private folder?)";
            restore();
            dropped_ = false;
            return;
        }
    }
    ~AsUnprivilegedUser()
    {
        if (dropped_) restore();
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

    // False when root could not become nobody; `why` then says why, for the skip message.
    bool active() const { return why.empty(); }
    std::string why;

private:
    void restore()
    {
        // The user first: only as root again may the groups be set back.
        ::syscall(SYS_setresuid, 0, 0, 0);
        ::syscall(SYS_setresgid, 0, 0, 0);
        ::syscall(SYS_setgroups, groups_.size(), groups_.data());
    }
    std::vector<gid_t> groups_;
    bool dropped_ = false;
};

// A folder anyone may read and enter but no one write into (root aside, see above).
inline void makeReadOnlyForEveryone(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    fs::permissions(folder,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
}

// While it lives, the one writer meets a full disk after `room` bytes: what fits is written,
// then write(2) fails with ENOSPC, as on a real one. `written` names the files it wrote into.
// Writers on several threads share the one disk.
class FullDisk {
public:
    explicit FullDisk(std::size_t room)
    {
        state().room = room;
        state().written.clear();
        previous_ = replaceSystemWriteForTesting(&write);
    }
    ~FullDisk() { replaceSystemWriteForTesting(previous_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    std::vector<std::filesystem::path> written() const
    {
        const std::lock_guard held(state().lock);
        return state().written;
    }

private:
    struct State {
        std::mutex lock;
        std::size_t room = 0;
        std::vector<std::filesystem::path> written;
    };
    static State& state()
    {
        static State s;
        return s;
    }
    static ssize_t write(int fd, const void* data, std::size_t size)
    {
        const std::lock_guard held(state().lock);
        std::error_code error;
        state().written.push_back(std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error));
        if (state().room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min(size, state().room);
        const ssize_t done = ::write(fd, data, n);
        if (done > 0) state().room -= static_cast<std::size_t>(done);
        return done;
    }
    SystemWrite previous_ = nullptr;
};

}  // namespace kestrel::testing
