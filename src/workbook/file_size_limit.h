#pragma once

// Started under a file-size limit (ulimit -f, a service's LimitFSIZE), a write past it would end the
// program by SIGXFSZ, every unsaved sheet lost. The program's start-up takes the signal, so that such a
// write fails with EFBIG instead and the save that made it says why, as for a full disk.
namespace korvel {

// Takes SIGXFSZ with a handler that does nothing: the write past the limit fails with EFBIG. A caught
// signal goes back to its default in a program started from here, which gets the usual behaviour.
void failWritesPastFileSizeLimit();

}  // namespace korvel
