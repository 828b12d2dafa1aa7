#include "images/image_download.h"

#include "images/image_cell.h"
#include "images/image_naming.h"
#include "net/downloads.h"
#include "workbook/case_folded_names.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/numbers.h"
#include "workbook/paths.h"
#include "workbook/sheets.h"
#include "workbook/text_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace korvel {

namespace {

// The cell texts of one row, read before the workers start.
struct RowInput {
    QString urls;
    QString names;
    QString folder;
};

struct RowResult {
    int row = 0;
    QString text;
};

// An address cache entry; a pending one is being downloaded by the worker that named it. An entry
// without a key is neither matched nor saved; one that is not `saved` serves this run only (its upload
// did not end). `check` is the md5 of its file as the download wrote it ("" when not known: such an
// entry's file is never taken, unless `asItIs`, an entry of a cache file without checks, which takes its
// file as it is at its first use); `verified` once this run has found the file holding it.
struct CacheEntry {
    enum class State { Pending, Done, Failed };
    QString key;
    QString name;
    State state = State::Done;
    bool saved = true;
    QByteArray check{};
    bool asItIs = false;
    bool verified = false;
};

struct FolderCount {
    QString key;
    QString suffix;
    int count = 0;
};

struct ListedImage {
    QString url;
    bool fromCache = false;
    QString relative;
    QString localPath;
    bool reserved = false;  // the run made the (empty) file that reserves the name
    int entry = -1;
};

QString lastSegment(const QString& folderPath)
{
    QString f = folderPath;
    if (f.endsWith(u'/'))
        f.chop(1);
    return f.mid(f.lastIndexOf(u'/') + 1);
}

// The folder path without its last level: "a/b/" gives "a/", "b/" and "" give "".
QString upperLevels(const QString& folderPath)
{
    QString f = folderPath;
    if (f.endsWith(u'/'))
        f.chop(1);
    return f.left(f.lastIndexOf(u'/') + 1);
}

// A relative name as the cache compares it: "\" read as "/".
QString cacheName(const QString& relative)
{
    return QString(relative).replace(u'\\', u'/');
}

class DownloadRun {
public:
    DownloadRun(const ImageDownloadSettings& settings, const QString& folder, std::vector<RowInput> rows, int firstRow,
                int lastRow, const QList<ImageCacheEntry>& cache, const std::optional<ImageCacheChecks>& checks,
                ImageDownloadCounters& counters)
        : settings_(settings), folder_(folder), rows_(std::move(rows)), next_(firstRow), first_(firstRow),
          last_(lastRow), counters_(counters)
    {
        splitImageSeparator(settings.separator, in_, out_);
        // One file holds one image: a name that a newer line gives to another address is not this
        // address's any more.
        for (const ImageCacheEntry& e : cache) {
            const auto holder = holders_.constFind(cacheName(e.second));
            if (e.first.isEmpty() || (holder != holders_.cend() && cache_[std::size_t(*holder)].key != e.first))
                continue;
            if (holder == holders_.cend())
                holders_.insert(cacheName(e.second), int(cache_.size()));
            CacheEntry entry{e.first, e.second};
            // A line lost from the checks file (cut short, edited) leaves its entry without a check.
            if (!checks) {
                entry.asItIs = true;
            } else if (const auto check = checks->constFind(e); check != checks->cend()) {
                entry.check = *check;
                entry.asItIs = check->isEmpty();
            }
            cache_.push_back(entry);
        }
        convertToJpg_ = settings.reencode && settings.processing.convertToJpg;
        if (uploadsToFtp()) {
            const QString note = ftpActiveModeNote(settings.ftp);
            if (!note.isEmpty())
                log_ << note;
        }
    }

    void start()
    {
        const int workers = std::clamp(settings_.workers, 1, 50);
        active_ = workers;
        for (int i = 0; i < workers; ++i)
            threads_.emplace_back([this] { work(); });
    }

    void stop() { stop_ = true; }
    bool finished() const { return active_ == 0; }
    void join()
    {
        for (std::thread& t : threads_)
            t.join();
        threads_.clear();
    }

    std::vector<RowResult> takeResults()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(results_, {});
    }

    QList<ImageCacheEntry> cacheEntries() const
    {
        QList<ImageCacheEntry> entries;
        for (const CacheEntry& e : cache_)
            if (!e.key.isEmpty() && e.saved)
                entries.append({e.key, e.name});
        return entries;
    }

    ImageCacheChecks cacheChecks() const
    {
        ImageCacheChecks checks;
        for (const CacheEntry& e : cache_)
            if (!e.key.isEmpty() && e.saved && (!e.check.isEmpty() || e.asItIs))
                checks.insert({e.key, e.name}, e.check);
        return checks;
    }

    QStringList log() const { return log_; }

private:
    void work()
    {
        // The stop reaches the transfer itself: a download in progress ends within a second.
        Transfer transfer(&stop_);
        while (true) {
            std::vector<ListedImage> list;
            int row = 0;
            {
                std::lock_guard lock(mutex_);
                if (next_ > last_ || stop_)
                    break;
                row = next_++;
                counters_.currentRow = row;
                list = listRow(rows_[std::size_t(row - first_)]);
            }
            QString result;
            bool cut = false;
            int fromCache = 0;
            for (ListedImage& image : list) {
                const bool ok = image.fromCache ? waitForCached(image) : fetch(transfer, image);
                if (ok) {
                    result = StrPlusStr(result, out_, settings_.namePrefix + QString(image.relative).replace(u'\\', u'/'));
                    fromCache += image.fromCache ? 1 : 0;
                } else if (stop_) {
                    cut = true;
                }
            }
            // A row that a stop cut short keeps its addresses: its result would drop the images not
            // fetched. Its cached names were not used either.
            if (cut)
                break;
            counters_.fromCache += fromCache;
            std::lock_guard lock(mutex_);
            results_.push_back({row, result});
        }
        --active_;
    }

    // Under the lock: the row's addresses, each found in the cache or named now.
    std::vector<ListedImage> listRow(const RowInput& input)
    {
        std::vector<ListedImage> list;
        for (const QString& url : imageAddressList(input.urls, in_, settings_.linkPrefix)) {
            ListedImage image;
            image.url = url;
            const QString key = PrepareAbsoluteURLForDupChecking(url);
            const int cached = settings_.useCache ? findCached(key) : -1;
            if (cached >= 0) {
                image.fromCache = true;
                image.relative = cache_[std::size_t(cached)].name;
                image.entry = cached;
            } else {
                nameImage(image, input);
                image.entry = int(cache_.size());
                holders_.insert(cacheName(image.relative), image.entry);
                cache_.push_back({key, image.relative, CacheEntry::State::Pending});
            }
            list.push_back(image);
        }
        return list;
    }

    // Under the lock: the first entry of the key whose image is (or is being) on the disk, or -1. An
    // entry whose file is gone or changed is dropped on the way: its address is fetched again under a
    // free name.
    int findCached(const QString& key)
    {
        for (std::size_t i = 0; i < cache_.size(); ++i) {
            if (cache_[i].key.isEmpty() || cache_[i].key != key)
                continue;
            if (stillThere(int(i)))
                return int(i);
            drop(int(i));
        }
        return -1;
    }

    // Under the lock: an entry's image is there while this run downloads it, or while its file stands
    // on the disk and still holds what the download wrote: a file written over since (by a run without
    // the cache, the renaming, a hand) is another product's picture. The file is read once a run.
    bool stillThere(int entry)
    {
        CacheEntry& e = cache_[std::size_t(entry)];
        if (e.state != CacheEntry::State::Done)
            return e.state == CacheEntry::State::Pending;
        const QString path = cachedFilePath(e.name);
        if (path.isEmpty() || (e.check.isEmpty() && !e.asItIs))
            return false;
        if (!e.verified) {
            const QByteArray now = imageFileCheck(path);
            // An entry of a cache file without checks takes its file as it is now, as before checks.
            if (e.asItIs) {
                e.check = now;
                e.asItIs = false;
            }
            e.verified = !now.isEmpty() && now == e.check;
        }
        return e.verified;
    }

    // The file of a relative name under the download folder, or, for the names the files-per-folder
    // limit gives without a row folder ("Images_2/x.jpg"), beside it; "" when no file stands there. A
    // name that leads out of those folders names no file of the run.
    QString cachedFilePath(const QString& relative) const
    {
        const QString name = cacheName(relative);
        if (name.isEmpty() || name.startsWith(u'/') || name.split(u'/').contains(QStringLiteral("..")))
            return {};
        if (QFileInfo(folder_ + name).isFile())
            return folder_ + name;
        const QString own = lastSegment(folder_);
        const QString first = name.section(u'/', 0, 0);
        bool numbered = false;
        if (first.startsWith(own + u'_'))
            first.mid(own.size() + 1).toInt(&numbered);
        const QString beside = upperLevels(folder_) + name;
        return name.contains(u'/') && (first == own || numbered) && QFileInfo(beside).isFile() ? beside : QString();
    }

    // Takes the entry out of the cache: it is neither matched nor saved, and its name is free again.
    void drop(int entry)
    {
        CacheEntry& e = cache_[std::size_t(entry)];
        const auto holder = holders_.constFind(cacheName(e.name));
        if (holder != holders_.cend() && *holder == entry)
            holders_.erase(holder);
        e.key.clear();
    }

    // Under the lock: whether the cache gives the name to an image that is still there (see stillThere).
    bool heldByCache(const QString& relative)
    {
        const auto holder = holders_.constFind(cacheName(relative));
        if (holder == holders_.cend())
            return false;
        const int entry = *holder;
        if (stillThere(entry))
            return true;
        drop(entry);
        return false;
    }

    // Under the lock: the folder (with the files-per-folder limit), the free name and its reservation.
    void nameImage(ListedImage& image, const RowInput& input)
    {
        // A row folder that stands in another letter case is that folder: a shop's server has only one.
        const QString rowFolder = takenNames_.sameFolder(folder_, input.folder);
        QString folderPath = folder_ + rowFolder;
        QString relativeFolder = rowFolder;
        if (settings_.filesPerFolder > 0 && GETLocalPathSegmentsCOUNT(folderPath) >= 2) {
            const QString key = ALLSpacesClear(folderPath).toLower();
            auto it = std::find_if(folders_.begin(), folders_.end(), [&](const FolderCount& f) { return f.key == key; });
            if (it == folders_.end()) {
                folders_.push_back({key, QStringLiteral("1"), 1});
            } else {
                if (it->count + 1 > settings_.filesPerFolder) {
                    it->suffix = INCINTAsStrVALUE(it->suffix);
                    it->count = 1;
                } else {
                    ++it->count;
                }
                if (it->suffix != u"1")
                    folderPath = folderPath.chopped(1) + u'_' + it->suffix + u'/';
            }
            // The suffix goes on the last level: the row folder's ("a/b_2/"), or, without one, the
            // download folder's own ("Images_2/", beside it).
            relativeFolder = upperLevels(rowFolder) + lastSegment(folderPath) + u'/';
            // The numbered folder may stand in another letter case too.
            if (!rowFolder.isEmpty() && relativeFolder != rowFolder) {
                relativeFolder = takenNames_.sameFolder(folder_, relativeFolder);
                folderPath = folder_ + relativeFolder;
            }
        }
        // A name the cache gives to another address is taken, as a file on the disk is.
        const auto taken = [&](const QString& path) { return heldByCache(relativeFolder + fileNameOf(path)); };
        QString onlyName;
        while (true) {
            image.localPath = GETLocalImageFN(image.url, input.names, QStringLiteral("jpg"), folderPath, false,
                                              onlyName, settings_.maxNameLength, settings_.indexRenaming,
                                              settings_.translit, settings_.spaceReplace, 1, convertToJpg_, taken,
                                              &takenNames_);
            if (QFileInfo::exists(image.localPath))
                break;  // no index renaming: the file is written over
            CreatePath(folderPath);
            image.reserved = reserveFileName(image.localPath);
            if (image.reserved)
                takenNames_.add(image.localPath);
            // Another writer (the image picker) may take the name between the look and the reservation.
            if (image.reserved || !QFileInfo::exists(image.localPath))
                break;
        }
        image.relative = relativeFolder + onlyName;
        // Written over without index renaming: the address that had the name has it no more.
        const auto holder = holders_.constFind(cacheName(image.relative));
        if (holder != holders_.cend())
            drop(*holder);
    }

    // A cached name counts once the image it names is on disk; a download that failed gives nothing.
    bool waitForCached(const ListedImage& image)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return cache_[std::size_t(image.entry)].state != CacheEntry::State::Pending; });
        return cache_[std::size_t(image.entry)].state == CacheEntry::State::Done;
    }

    bool fetch(Transfer& transfer, const ListedImage& image)
    {
        {
            // One worker owns a path at a time: two rows naming the same file write it one after the other.
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return inFlight_.count(image.localPath) == 0; });
            inFlight_.insert(image.localPath);
        }
        TransferOptions options = settings_.transfer;
        options.userAgent = settings_.userAgent;
        const QString address = normaliseDownloadAddress(image.url);
        const bool ok = !stop_
                        && (downloadToFile(transfer, address, image.localPath, options)
                            || (!stop_ && downloadToFile(transfer, address, image.localPath, options)));
        const bool uploaded = ok && afterDownload(image);
        // The file as this run leaves it, re-encoded: what a later use of the name must find there.
        const QByteArray check = ok ? imageFileCheck(image.localPath) : QByteArray();
        std::lock_guard lock(mutex_);
        inFlight_.erase(image.localPath);
        CacheEntry& entry = cache_[std::size_t(image.entry)];
        if (ok) {
            entry.state = CacheEntry::State::Done;
            entry.check = check;
            entry.verified = !check.isEmpty();
            // An image whose upload did not end is not recorded as handled: the next run uploads it.
            entry.saved = uploaded;
            ++counters_.downloaded;
        } else {
            // The reserved (empty) file goes, also when a stop ended the download.
            if (image.reserved)
                QFile::remove(image.localPath);
            entry = {QString(), QString(), CacheEntry::State::Failed};
            if (!stop_) {
                counters_.failedAddresses.append(image.url);
                ++counters_.failed;
            }
        }
        changed_.notify_all();
        return ok;
    }

    // Re-encodes and uploads a downloaded image; false when the upload asked for did not succeed.
    bool afterDownload(const ListedImage& image)
    {
        const QString ext = GETEXTFromFilePath(image.localPath);
        if (settings_.reencode && IsItImageExtension(ext)) {
            std::lock_guard lock(mutex_);  // one image is re-encoded at a time
            QString note;
            ReCompressDownloadedImage(settings_.processing, image.localPath, NormaliseFExtension(ext), &note);
            if (!note.isEmpty())
                log_ << note;
        }
        if (!uploadsToFtp())
            return true;
        bool uploaded = false;
        bool cut = false;
        FtpPolicy policy;
        policy.options = settings_.transfer;
        const QString error =
            uploadFileToFtp(image.localPath, image.relative, settings_.ftp, uploaded, policy, &stop_, &cut);
        // A stop that left nothing on the server is no failure; a part left there is.
        if (uploaded || !stop_ || cut)
            ++(uploaded ? counters_.ftpUploaded : counters_.ftpFailed);
        if (cut) {
            const QString remote = ftpRemotePath(image.localPath, settings_.ftp.folder, image.relative).path;
            std::lock_guard lock(mutex_);
            log_ << (stop_ ? imageUploadCutText(remote) : imageUploadFailedText(remote, error));
        }
        return uploaded;
    }

    // Only an account with a login, a password and a server gets the downloaded files.
    bool uploadsToFtp() const
    {
        const FtpAccount& ftp = settings_.ftp;
        return settings_.ftpUpload && !ftp.user.isEmpty() && !ftp.password.isEmpty() && !ftp.server.isEmpty();
    }

    const ImageDownloadSettings& settings_;
    const QString folder_;
    const std::vector<RowInput> rows_;
    QString in_;
    QString out_;
    bool convertToJpg_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    int next_;
    const int first_;
    const int last_;
    std::atomic<bool> stop_{false};
    std::atomic<int> active_{0};
    std::vector<std::thread> threads_;
    std::vector<CacheEntry> cache_;
    // Each relative name the cache gives, and the entry that gives it.
    QHash<QString, int> holders_;
    std::vector<FolderCount> folders_;
    // The names in the folders, in any letter case: one of them is never given again in another case.
    TakenFileNames takenNames_;
    std::set<QString> inFlight_;
    std::vector<RowResult> results_;
    QStringList log_;
    ImageDownloadCounters& counters_;
};

}  // namespace

void FailedAddressList::clear()
{
    std::lock_guard lock(mutex_);
    text_.clear();
}

void FailedAddressList::append(const QString& address)
{
    std::lock_guard lock(mutex_);
    text_ += address + QStringLiteral("\r\n");
}

QString FailedAddressList::text() const
{
    std::lock_guard lock(mutex_);
    return text_;
}

void splitImageSeparator(const QString& setting, QString& in, QString& out)
{
    const qsizetype mark = setting.indexOf(QStringLiteral("[OUT]"));
    in = mark < 0 ? setting : setting.left(mark);
    out = mark < 0 ? setting : setting.mid(mark + 5);
}

QStringList imageAddressList(const QString& cell, const QString& in, const QString& linkPrefix)
{
    QStringList list;
    for (const QString& line : imageCellElements(cell, in)) {
        QString address = ALLSpacesClear(line).replace(u'\\', u'/');
        const QString lower = address.toLower();
        if (!linkPrefix.isEmpty() && !lower.startsWith(u"http:") && !lower.startsWith(u"https:")) {
            if (address.startsWith(u'/'))
                address.remove(0, 1);
            if (!address.isEmpty())
                address = linkPrefix + u'/' + address;
        }
        if (!address.isEmpty() && IsItAnURL(address))
            list << address;
    }
    return DeleteDuplicatesFromStringList(list, false);
}

QString imageRowFolder(const QString& cell, const QString& spaceReplace, bool translit)
{
    QString f = QString(cell).remove(QStringLiteral("\r\n")).replace(u'\\', u'/');
    f = DeleteDoubledChars(DeleteDoubledChars(f, u' '), u'/');
    if (f.endsWith(u'/'))
        f.chop(1);
    f = ClearStringTails(f);
    if (f.isEmpty())
        f = QStringLiteral("Untitled");
    // "\" is a folder sign here too, also when the space text brings it in.
    f = toPlatformPath(MakeFancyFileName(f, spaceReplace, true, translit, false));
    // Each level is one name on the disk: cut to its 255 bytes, as file names are.
    QStringList levels;
    for (const QString& level : cutPathLevels(f).split(u'/'))
        if (!level.isEmpty() && level != u"." && level != u"..")
            levels << level;
    return levels.isEmpty() ? QString() : levels.join(u'/') + u'/';
}

QString imageDownloadFolder(const QString& setting)
{
    return typedFolder(setting);
}

ImageDownloadResult runImageDownload(Sheets& model, const ImageDownloadSettings& settings,
                                     const std::atomic<bool>& stop, ImageDownloadCounters& counters,
                                     const std::function<void()>& status)
{
    ImageDownloadResult result;
    const QString folder = imageDownloadFolder(settings.folder);
    if (!folder.isEmpty())
        CreatePath(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !model.GETActiveStringGrid())
        return result;
    result.started = true;
    for (std::atomic<int>* c : {&counters.currentRow, &counters.lastRow, &counters.downloaded, &counters.failed,
                                &counters.fromCache, &counters.ftpUploaded, &counters.ftpFailed})
        *c = 0;
    counters.failedAddresses.clear();

    // The cache file is read before anything else: one that cannot be read is said at once, and is
    // then neither used nor written over at the end.
    QString cacheError;
    QList<ImageCacheEntry> cache;
    std::optional<ImageCacheChecks> checks;
    if (settings.useCache) {
        QString badFile = settings.cacheFile;
        cache = LoadF78LLDataArray(settings.cacheFile, settings.saveCache, &cacheError);
        if (cacheError.isEmpty()) {
            badFile = imageCacheChecksPath(settings.cacheFile);
            checks = loadImageCacheChecks(settings.cacheFile, settings.saveCache, &cacheError);
        }
        if (!cacheError.isEmpty()) {
            host().message(imageCacheFileErrorText(ClearStringTails(badFile), cacheError));
            cache.clear();
        }
    }

    host().showProgress();
    model.changeActiveSheetIf([&](StringGrid& SG) {
        const bool inside = settings.urlColumn >= 1 && settings.urlColumn < SG.colCount();
        const int last = inside ? GETLastCellInSGColumn(SG, settings.urlColumn) : 0;
        const int first = std::max(1, settings.firstRow);
        counters.lastRow = last;
        std::vector<RowInput> rows;
        for (int row = first; row <= last; ++row) {
            RowInput input;
            input.urls = SG.cell(settings.urlColumn, row);
            if (settings.namesColumn > 0)
                input.names = ALLSpacesClear(SG.cell(settings.namesColumn, row)).remove(QStringLiteral("\r\n"));
            if (settings.folderColumn > 0)
                input.folder = imageRowFolder(SG.cell(settings.folderColumn, row), settings.spaceReplace,
                                              settings.translit);
            rows.push_back(input);
        }
        DownloadRun run(settings, folder, std::move(rows), first, last, cache, checks, counters);
        // A stop that came before the start takes no row at all.
        if (stop || t_MainGaugeStop) {
            run.stop();
            result.stopped = true;
        }
        run.start();
        const auto writeResults = [&] {
            for (const RowResult& r : run.takeResults()) {
                SG.setCell(settings.urlColumn, r.row, r.text);
                ++result.rowsWritten;
            }
        };
        while (!run.finished()) {
            host().pump();
            if (stop || t_MainGaugeStop) {
                run.stop();
                result.stopped = true;
            }
            writeResults();
            if (last >= first)
                host().setProgress(roundToInt(double(counters.currentRow - first) / (last - first + 1) * 100.0));
            if (status)
                status();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        run.join();
        writeResults();
        if (status)
            status();
        if (settings.useCache && cacheError.isEmpty()) {
            const QList<ImageCacheEntry> entries = run.cacheEntries();
            // A cache file that could not be written keeps its old lines, and its checks their own.
            if (!SaveF78LLDataArray(settings.cacheFile, settings.saveCache, entries, &cacheError) ||
                !saveImageCacheChecks(settings.cacheFile, settings.saveCache, entries, run.cacheChecks(), &cacheError))
                result.log << cacheError;
        }
        result.log = run.log() + result.log;
        return result.rowsWritten > 0;
    });
    host().closeProgress();
    return result;
}

QString imageDownloadLogText(const QStringList& log)
{
    constexpr int kShown = 30;
    QString text = QStringLiteral("Журнал скачивания картинок:");
    for (qsizetype i = 0; i < log.size() && i < kShown; ++i)
        text += QStringLiteral("\r\n") + log[i];
    if (log.size() > kShown)
        text += QStringLiteral("\r\n... и еще строк: %1").arg(log.size() - kShown);
    return text;
}

QString imageUploadCutText(const QString& remotePath)
{
    return QStringLiteral("Загрузка на FTP остановлена: на сервере может лежать часть файла ") + remotePath;
}

QString imageUploadFailedText(const QString& remotePath, const QString& error)
{
    return QStringLiteral("Загрузка на FTP не удалась (") + error
           + QStringLiteral("): на сервере может лежать часть файла ") + remotePath;
}

QString imageDownloadStatus(const ImageDownloadCounters& counters)
{
    return QStringLiteral("строка: %1/%2   скачано: %3   ошибка: %4   взято из cache: %5")
        .arg(counters.currentRow.load())
        .arg(counters.lastRow.load())
        .arg(counters.downloaded.load())
        .arg(counters.failed.load())
        .arg(counters.fromCache.load());
}

QString imageDownloadFtpStatus(const ImageDownloadCounters& counters, bool ftpUpload)
{
    if (!ftpUpload)
        return QStringLiteral("ftp   (upload не включен)");
    return QStringLiteral("ftp   uploaded: %1   ошибка: %2").arg(counters.ftpUploaded.load()).arg(counters.ftpFailed.load());
}

}  // namespace korvel
