// The two ways of keeping region pages read-only: which one is chosen, and
// what must hold on the write-protect way that mprotect gives for free (a
// forked child, a fault passed on to a handler that mends it).
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <linux/userfaultfd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/probe.h"

namespace {

constexpr size_t kPage = 4096;

// Asked of the kernel directly, as an unprivileged process would.
bool KernelOffersWriteProtect() {
    const int fd = int(syscall(SYS_userfaultfd, O_CLOEXEC | O_NONBLOCK | UFFD_USER_MODE_ONLY));
    if (fd < 0)
        return false;
    uffdio_api api = {};
    api.api = UFFD_API;
    api.features = UFFD_FEATURE_SIGBUS | UFFD_FEATURE_PAGEFAULT_FLAG_WP | (uint64_t{1} << 13);
    const bool offered = ioctl(fd, UFFDIO_API, &api) == 0;
    close(fd);
    return offered;
}

// Whether the mapping that holds p is writable for the system: the
// write-protect way keeps read-only pages in read-write mappings.
bool MappingWritable(const void* p) {
    std::ifstream maps("/proc/self/maps");
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    for (std::string line; std::getline(maps, line);) {
        uintptr_t from, to;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) == 3 && at >= from &&
            at < to)
            return perms[1] == 'w';
    }
    return false;
}

bool Forced() {
    const char* setting = std::getenv("QUILLO_CAPTURE");
    return setting && std::strcmp(setting, "mprotect") == 0;
}

// Puts the way back as it was when the test began.
class WriteProtectWay : public ::testing::Test {
protected:
    void TearDown() override { VirtualChooseProtection(m_way); }

    const VirtualProtection m_way = VirtualProtectionInUse();
};

TEST_F(WriteProtectWay, FollowsTheSettingAndTheKernel) {
    const bool writeProtect = !Forced() && KernelOffersWriteProtect();
    EXPECT_EQ(m_way, writeProtect ? VirtualProtection::WriteProtect : VirtualProtection::Mprotect);
    Region region(kPage, PAGE_READONLY);
    ASSERT_NE(region.bytes, nullptr);
    EXPECT_EQ(MappingWritable(region.bytes), writeProtect);
    EXPECT_EQ(FaultKind(region.bytes, true), 1);
}

// Every way there is, for the regions allocated after the choice; regions
// allocated before keep theirs.
TEST_F(WriteProtectWay, EitherWayAWriteToAReadOnlyPageIsAWriteFault) {
    Region before(2 * kPage, PAGE_READONLY);
    for (VirtualProtection way : {VirtualProtection::Mprotect, VirtualProtection::WriteProtect}) {
        if (!VirtualChooseProtection(way)) {
            EXPECT_FALSE(KernelOffersWriteProtect());
            continue;
        }
        SCOPED_TRACE(way == VirtualProtection::Mprotect ? "mprotect" : "write protect");
        EXPECT_EQ(VirtualProtectionInUse(), way);
        Region region(2 * kPage, PAGE_READONLY);
        ASSERT_NE(region.bytes, nullptr);
        EXPECT_EQ(MappingWritable(region.bytes), way == VirtualProtection::WriteProtect);
        EXPECT_EQ(FaultKind(region.bytes + kPage + 7, false), -1);
        EXPECT_EQ(FaultKind(region.bytes + kPage + 7, true), 1);
        DWORD old;
        ASSERT_TRUE(VirtualProtect(region.bytes + kPage, kPage, PAGE_READWRITE, &old));
        EXPECT_EQ(FaultKind(region.bytes + kPage + 7, true), -1);
        EXPECT_EQ(FaultKind(region.bytes, true), 1);
        ASSERT_TRUE(VirtualProtect(region.bytes, 2 * kPage, PAGE_READONLY, &old));
        EXPECT_EQ(FaultKind(region.bytes + kPage + 7, true), 1);
        EXPECT_EQ(region.bytes[kPage + 7], 1); // the write that ran is kept
    }
    EXPECT_EQ(MappingWritable(before.bytes), m_way == VirtualProtection::WriteProtect);
    EXPECT_EQ(FaultKind(before.bytes, true), 1);
}

// The kernel drops write protection from a child's mappings: the child must
// find every page as its parent left it, and be able to change them.
TEST_F(WriteProtectWay, AForkedChildKeepsEveryProtection) {
    if (!VirtualChooseProtection(VirtualProtection::WriteProtect))
        GTEST_SKIP() << "the kernel offers no write protection";
    Region region(3 * kPage, PAGE_READONLY);
    ASSERT_NE(region.bytes, nullptr);
    DWORD old;
    ASSERT_TRUE(VirtualProtect(region.bytes + kPage, kPage, PAGE_READWRITE, &old));
    const pid_t child = fork();
    if (child == 0) {
        int failures = 0;
        failures += FaultKind(region.bytes, true) != 1;
        failures += FaultKind(region.bytes + 2 * kPage, true) != 1;
        failures += FaultKind(region.bytes + kPage, true) != -1;
        failures += !VirtualProtect(region.bytes, kPage, PAGE_READWRITE, &old);
        failures += FaultKind(region.bytes, true) != -1;
        failures += !VirtualProtect(region.bytes + kPage, kPage, PAGE_READONLY, &old);
        failures += FaultKind(region.bytes + kPage, true) != 1;
        Region fresh(kPage, PAGE_READONLY);
        failures += fresh.bytes == nullptr || FaultKind(fresh.bytes, true) != 1;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(FaultKind(region.bytes, true), 1);
    EXPECT_EQ(FaultKind(region.bytes + kPage, true), -1);
}

// A run of pages given one protection, some of them inaccessible but not
// the first: each page of the run takes the new protection, whichever way
// keeps the region.
TEST_F(WriteProtectWay, ARunOverAnInaccessiblePageOpensEveryPage) {
    for (VirtualProtection way : {VirtualProtection::WriteProtect, VirtualProtection::Mprotect}) {
        if (!VirtualChooseProtection(way))
            continue;
        SCOPED_TRACE(way == VirtualProtection::WriteProtect ? "write protect" : "mprotect");
        Region region(4 * kPage, PAGE_READONLY);
        ASSERT_NE(region.bytes, nullptr);
        DWORD old;
        ASSERT_TRUE(VirtualProtect(region.bytes + 2 * kPage, kPage, PAGE_NOACCESS, &old));
        ASSERT_EQ(FaultKind(region.bytes + 2 * kPage, false), 0);
        ASSERT_TRUE(VirtualProtect(region.bytes, 4 * kPage, PAGE_READONLY, &old));
        EXPECT_EQ(FaultKind(region.bytes + 2 * kPage, false), -1);
        EXPECT_EQ(FaultKind(region.bytes + 2 * kPage, true), 1);
        ASSERT_TRUE(VirtualProtect(region.bytes + 3 * kPage, kPage, PAGE_NOACCESS, &old));
        ASSERT_TRUE(VirtualProtect(region.bytes + kPage, 3 * kPage, PAGE_READWRITE, &old));
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(FaultKind(region.bytes + k * kPage, true), -1) << "page " << k;
        EXPECT_EQ(FaultKind(region.bytes, true), 1);
    }
}

char* g_target;
int g_signal;

// What a program's own handler may do with a fault on a read-only page:
// open the page and let the write run again.
void Mend(int signal, siginfo_t* info, void*) {
    g_signal = signal;
    VirtualProtect(info->si_addr, 1, PAGE_READWRITE, nullptr);
}

// In a process of its own, where no guard opened before the handler came.
void PassOnToAMendingHandler(VirtualProtection way) {
    if (!VirtualChooseProtection(way))
        _exit(0);
    struct sigaction sa = {};
    sa.sa_sigaction = Mend;
    sa.sa_flags = SA_SIGINFO;
    sigaction(SIGSEGV, &sa, nullptr);
    // The fault in the middle of the region: the pages on both sides of it
    // go over with it.
    Region region(3 * kPage, PAGE_READONLY);
    g_target = region.bytes + kPage;
    SehGuard([] { *static_cast<volatile char*>(g_target) = 5; },
             [](EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; });
    int failures = g_signal != SIGSEGV;
    failures += *g_target != 5;
    failures += MappingWritable(region.bytes) || MappingWritable(region.bytes + 2 * kPage);
    // The region goes on working: each page keeps and changes protection.
    failures += FaultKind(region.bytes, true) != 1;
    failures += FaultKind(region.bytes + 2 * kPage, true) != 1;
    failures += !VirtualProtect(g_target, kPage, PAGE_READONLY, nullptr);
    failures += FaultKind(g_target, true) != 1;
    failures += !VirtualProtect(region.bytes, 3 * kPage, PAGE_READWRITE, nullptr);
    for (int k = 0; k < 3; ++k)
        failures += FaultKind(region.bytes + k * kPage, true) != -1;
    _exit(failures);
}

TEST(WriteProtectPassOn, AHandlerThatMendsTheFaultSeesSigsegvAndTheRegionWorksOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PassOnToAMendingHandler(VirtualProtection::WriteProtect),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(PassOnToAMendingHandler(VirtualProtection::Mprotect), ::testing::ExitedWithCode(0),
                "");
}

// A kernel that refuses userfaultfd, as a sandbox may: the tests of the way
// run again in a process that the kernel tells no, and must pass there
// with nothing said about it.
TEST(WriteProtectRefused, TheProcessGoesOnWithMprotectAndSaysNothing) {
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Its report of skipped tests is not this test's.
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        sock_filter refuse[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_userfaultfd, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program = {sizeof refuse / sizeof refuse[0], refuse};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            _exit(99);
        char filter[] = "--gtest_filter=WriteProtectWay.*";
        char brief[] = "--gtest_brief=1";
        char self[] = "/proc/self/exe";
        char* argv[] = {self, filter, brief, nullptr};
        execv(self, argv);
        _exit(98);
    }
    close(err[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, size_t(n));
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(said, "");
}

} // namespace
