#pragma once

#include <QtGlobal>

#include <functional>

namespace korvel {

// Runs `body` in a forked child whose files cannot grow past `limit` bytes (RLIMIT_FSIZE, the signal
// ignored so that the write fails with EFBIG instead): a full disk without root. Returns the child's
// exit code (body's result), or -1 when it died. Keep body to the program's own code and exit codes;
// gtest checks inside it are not seen by the parent.
int runWithFileSizeLimit(qint64 limit, const std::function<int()>& body);

}  // namespace korvel
