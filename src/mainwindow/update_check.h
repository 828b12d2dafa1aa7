#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

// The background check for a newer program version: each check is a thread that asks the update
// address (a setting, empty by default: then no request is made) with the query keys "chk" and "ver"
// and reads the answer's digits as a version number.
namespace korvel {

inline constexpr int t_PROgramVersion = 2098;
inline constexpr const char* t_StrPROgramVersion = "2.098";

// A 32-bit number derived from the machine id (/etc/machine-id), in decimal; "0" when it cannot be read.
// It is a keyed hash, so the machine id itself never leaves the computer.
QString getVSN();
// The same number for a given machine id text.
QString checkNumberOfMachineId(const QByteArray& machineId);

struct UpdateCheckSettings {
    QString address;       // http(s) address of the version service; empty: no check
    QString downloadPage;  // page opened when the user wants the new version
};

// Read from configDir() + "update.ini" (keys "address" and "download_page"); both empty when absent.
UpdateCheckSettings loadUpdateCheckSettings();

// Asks "Вышла новая версия (N)! Хотите ли вы обновить программу?" through the host; on Yes opens the
// download page (when set) and the program folder. Main thread only.
void askAboutNewVersion(int version, const UpdateCheckSettings& settings);

class UpdateCheck {
public:
    // Both run on the thread that created the checker (the main thread). `askNewVersion` gets a
    // version above t_PROgramVersion and is called at most once in the checker's life, also when checks
    // overlap. `checkDone` (optional) gets each check's number (-1 for no answer or no digits).
    using AskFunction = std::function<void(int version)>;
    using DoneFunction = std::function<void(int number)>;

    UpdateCheck(QString address, AskFunction askNewVersion, DoneFunction checkDone = {});
    // Stops the checks still running and waits for their threads.
    ~UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    // Starts one check in a new thread; with an empty address nothing is started.
    void start();
    bool newVersionNotified() const { return notified_; }

private:
    void run(std::atomic<bool>* finished);
    int requestNumber();
    void reapFinished();

    QString address_;
    AskFunction ask_;
    DoneFunction done_;
    std::unique_ptr<QObject> context_;  // delivers results to the creating thread
    std::atomic<bool> stopping_{false};
    std::atomic<bool> notified_{false};
    std::mutex mutex_;
    struct Worker {
        std::thread thread;
        std::atomic<bool> finished{false};
    };
    std::list<Worker> workers_;
};

}  // namespace korvel
