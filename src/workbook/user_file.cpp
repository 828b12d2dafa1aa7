/*
 * Gives user-named files a guarded read path. A stat check refuses anything but a regular file.
 * UserFileReader then opens the file without blocking, checks it again on the opened descriptor
 * and against a byte limit, and reads through an inner QFile while counting against that limit.
 * readUserFile drives one reader to the end into a single QByteArray, and regularFileProblem
 * serves callers that only need the check. The limit defaults to userFileReadLimit, which a test
 * hook can override for the whole process through an atomic.
 */
#include "workbook/user_file.h"

#include "workbook/error_texts.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

QString notRegularText(mode_t mode)
{
    // A folder gets the system's own text for EISDIR; FIFOs, devices and sockets all share the
    // fixed text.
    return S_ISDIR(mode) ? systemErrorText(EISDIR) : QStringLiteral("это не обычный файл (канал или устройство)");
}

}  // namespace

namespace {
// Zero or less means no override; atomic so that a test may set it while other threads ask for the
// limit.
std::atomic<qint64> testReadLimit{0};
}  // namespace

void setUserFileReadLimitForTests(qint64 limit)
{
    testReadLimit = limit;
}

qint64 userFileReadLimit()
{
    if (const qint64 limit = testReadLimit; limit > 0)
        return limit;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    // Example: 8 GiB of physical memory gives 2 GiB; when either sysconf call fails the quarter is
    // 0 and the 256 MiB floor applies.
    const qint64 quarter = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize / 4 : 0;
    return std::max<qint64>(quarter, qint64(256) << 20);
}

QString regularFileProblem(const QString& path)
{
    struct stat st {};
    // An empty path is reported as ENOENT without calling stat.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return systemErrorText(path.isEmpty() ? ENOENT : errno);
    return S_ISREG(st.st_mode) ? QString() : notRegularText(st.st_mode);
}

UserFileReader::UserFileReader(const QString& path, qint64 limit) : file_(path), limit_(limit) {}

UserFileReader::~UserFileReader()
{
    close();
}

bool UserFileReader::open(OpenMode mode)
{
    // Reset on every open, so failed() and tooLarge() never carry over from an earlier use of the
    // reader.
    failed_ = tooLarge_ = false;
    // Only ReadOnly, optionally with Text, is accepted, and a reader that is already open is
    // refused.
    if (isOpen() || (mode & ~(ReadOnly | Text)) != 0) {
        setErrorString(systemErrorText(EINVAL));
        return false;
    }
    // Looked at before the open, which could have effects on a device, and again on what was opened,
    // in case the name changed meanwhile. O_NONBLOCK: a FIFO without a writer would block open().
    if (const QString problem = regularFileProblem(file_.fileName()); !problem.isEmpty()) {
        setErrorString(problem);
        return false;
    }
    const int fd = ::open(QFile::encodeName(file_.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setErrorString(systemErrorText(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        setErrorString(notRegularText(st.st_mode));
        ::close(fd);
        return false;
    }
    // A file already over the limit is refused here, before any byte is read.
    if (st.st_size > limit_) {
        setErrorString(outOfMemoryText());
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file_.open(fd, ReadOnly, QFileDevice::AutoCloseHandle)) {
        setErrorString(russianErrorText(file_.errorString()));
        ::close(fd);
        return false;
    }
    // Unbuffered: QIODevice keeps no read-ahead of its own, so each read reaches readData and its
    // limit check.
    return QIODevice::open(ReadOnly | Unbuffered);
}

void UserFileReader::close()
{
    if (isOpen())
        QIODevice::close();
    // Also called from the destructor; closing file_ closes the descriptor it took over with
    // AutoCloseHandle.
    file_.close();
}

qint64 UserFileReader::size() const
{
    return file_.size();
}

bool UserFileReader::seek(qint64 pos)
{
    // Both positions move together, since readData measures the limit from file_.pos().
    return QIODevice::seek(pos) && file_.seek(pos);
}

qint64 UserFileReader::readData(char* data, qint64 maxSize)
{
    // One byte past the limit, where the caller has room for it, tells a file that is over it.
    const qint64 left = limit_ - file_.pos();
    // Example: limit 100, position 90, maxSize 64 gives want 11; if 11 bytes come, the position is
    // 101 and the read fails as too large. With maxSize 5 only 5 are asked for, so the excess
    // shows on a later call.
    const qint64 want = left < maxSize ? left + 1 : maxSize;
    // Reached only when the position is already past the limit or the caller gave no room; 0 ends
    // the read.
    if (want <= 0)
        return 0;
    const qint64 got = file_.read(data, want);
    if (got < 0) {
        failed_ = true;
        setErrorString(russianErrorText(file_.errorString()));
        return -1;
    }
    if (file_.pos() > limit_) {
        failed_ = tooLarge_ = true;
        setErrorString(outOfMemoryText());
        return -1;
    }
    return got;
}

std::optional<QByteArray> readUserFile(const QString& path, QString& error, qint64 limit)
{
    UserFileReader file(path, limit);
    if (!file.open()) {
        error = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes;
    try {
        // The reported size is at most the limit that open() checked; a reservation that cannot be
        // met ends in bad_alloc, caught below.
        bytes.reserve(file.size());
        char block[1 << 16];
        for (;;) {
            const qint64 got = file.read(block, sizeof block);
            if (got < 0) {
                error = file.errorString();
                return std::nullopt;
            }
            // Zero is the end of the file; a read that crosses the limit returns -1 instead, so a
            // file that grew never ends here cut short.
            if (got == 0)
                return bytes;
            bytes.append(block, got);
        }
    } catch (const std::bad_alloc&) {
        error = outOfMemoryText();
        return std::nullopt;
    }
}

}  // namespace korvel
