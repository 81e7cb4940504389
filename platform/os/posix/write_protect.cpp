// userfaultfd in write-protect mode with SIGBUS delivery.
#include "platform/os/posix/write_protect.h"

#include <fcntl.h>
#include <linux/userfaultfd.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Newer than some system headers: protection that also holds for pages
// never touched yet, which is what a fresh region's pages are.
#ifndef UFFD_FEATURE_WP_UNPOPULATED
constexpr uint64_t UFFD_FEATURE_WP_UNPOPULATED = uint64_t{1} << 13;
#endif

constexpr uint64_t kFeatures =
    UFFD_FEATURE_SIGBUS | UFFD_FEATURE_PAGEFAULT_FLAG_WP | UFFD_FEATURE_WP_UNPOPULATED;

int s_descriptor = -1;

int Open() {
    const int fd = int(syscall(SYS_userfaultfd, O_CLOEXEC | O_NONBLOCK | UFFD_USER_MODE_ONLY));
    if (fd < 0)
        return -1;
    uffdio_api api = {};
    api.api = UFFD_API;
    api.features = kFeatures;
    if (ioctl(fd, UFFDIO_API, &api) != 0 || (api.features & kFeatures) != kFeatures ||
        !(api.ioctls & (uint64_t{1} << _UFFDIO_REGISTER))) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool WriteProtectOpen() {
    static const bool opened = (s_descriptor = Open()) >= 0;
    return opened && s_descriptor >= 0;
}

void WriteProtectForget() {
    if (s_descriptor >= 0)
        close(s_descriptor);
    s_descriptor = -1;
}

bool WriteProtectEnrol(uintptr_t start, size_t size) {
    uffdio_register enrol = {};
    enrol.range = {start, size};
    enrol.mode = UFFDIO_REGISTER_MODE_WP;
    return s_descriptor >= 0 && ioctl(s_descriptor, UFFDIO_REGISTER, &enrol) == 0 &&
           (enrol.ioctls & (uint64_t{1} << _UFFDIO_WRITEPROTECT));
}

bool WriteProtect(uintptr_t start, size_t size, bool protect) {
    // No thread ever waits on a fault here, so there is no one to wake.
    uffdio_writeprotect change = {};
    change.range = {start, size};
    change.mode = protect ? UFFDIO_WRITEPROTECT_MODE_WP : UFFDIO_WRITEPROTECT_MODE_DONTWAKE;
    return s_descriptor >= 0 && ioctl(s_descriptor, UFFDIO_WRITEPROTECT, &change) == 0;
}
