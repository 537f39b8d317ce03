#include "platform/files/StandardDescriptors.h"
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
bool closedAtStart[3] = {false, false, false};
}

void GuardStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is this one, since those below it are open by now.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened < 0) continue;
        if (opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
        closedAtStart[fd] = true;
    }
}

bool StandardDescriptorWasClosed(int fd) { return fd >= 0 && fd <= 2 && closedAtStart[fd]; }
