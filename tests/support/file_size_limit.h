#pragma once

#include <QtGlobal>

#include <functional>

// Running a piece of the program in a forked child, for faults a test cannot inject in its own
// process: a full disk, a call that might block for good. Keep `body` to the program's own code and
// exit codes: gtest checks inside it are not seen by the parent.
namespace korvel {

// Runs `body` in a forked child killed after `timeoutSeconds`; returns body's result, or -1 when the
// child died or ran out of time.
int runInChild(const std::function<int()>& body, unsigned timeoutSeconds = 20);

// The same, with the child's files unable to grow past `limit` bytes (RLIMIT_FSIZE): a full disk
// without root. The child takes the signal of a write past the limit as the program's start-up does,
// so that the write fails with EFBIG; without that the child dies and the result is -1.
int runWithFileSizeLimit(qint64 limit, const std::function<int()>& body);

// The same, as a user without root's rights (root becomes "nobody", 65534), so that file modes hold:
// a read-only file or folder stays read-only. The folders the body uses must be open to that user.
int runUnprivileged(const std::function<int()>& body);

}  // namespace korvel
