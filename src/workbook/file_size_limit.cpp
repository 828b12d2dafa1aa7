/*
 * Installs a do-nothing SIGXFSZ handler, so writes past the size limit fail with EFBIG.
 */
#include "workbook/file_size_limit.h"

#include <csignal>

namespace korvel {

namespace {

void ignoreSignal(int) {}

}  // namespace

void failWritesPastFileSizeLimit()
{
    struct sigaction action {};
    action.sa_handler = ignoreSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace korvel
