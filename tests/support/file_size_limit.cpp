/*
 * Runs code in a forked child and hands back its exit code, optionally under a file size limit or,
 * when run as root, as user and group 65534.
 */
#include "support/file_size_limit.h"

#include "workbook/file_size_limit.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvel {

int runInChild(const std::function<int()>& body, unsigned timeoutSeconds)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::alarm(timeoutSeconds);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int runWithFileSizeLimit(qint64 limit, const std::function<int()>& body)
{
    return runInChild([&] {
        failWritesPastFileSizeLimit();
        const rlimit rl{rlim_t(limit), rlim_t(limit)};
        if (::setrlimit(RLIMIT_FSIZE, &rl) != 0)
            return 125;
        return body();
    });
}

int runUnprivileged(const std::function<int()>& body)
{
    return runInChild([&] {
        // The supplementary groups and the group id are dropped before the user id because after
        // setuid the process may no longer change them; 125 marks a failed switch.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 125;
        return body();
    });
}

}  // namespace korvel
