/*
 * Holds the process-wide host pointer, which starts at a silent host and falls back to it whenever
 * setHost gets null, so host() always has an object to return.
 */
#include "workbook/host.h"

namespace korvel {

// Cleared by showProgress and set by closeProgress; the silent host keeps this rule too, so loops
// that poll the flag stop once progress is closed.
bool t_MainGaugeStop = false;

namespace {

// Used when no window host is installed: nothing is shown and every question is declined.
class SilentHost final : public Host {
public:
    void message(const QString&) override {}
    bool confirm(const QString&, Answer) override { return false; }
    Answer ask(const QString&) override { return Answer::Cancel; }
    void showProgress() override { t_MainGaugeStop = false; }
    void setProgress(int) override {}
    void closeProgress() override { t_MainGaugeStop = true; }
    bool isProgressVisible() const override { return false; }
    void pump() override {}
    // Keeps the text set last, so a copy and then a paste still round-trip without a window host;
    // it starts empty.
    QString clipboardText() override { return clipboard_; }
    void setClipboardText(const QString& text) override { clipboard_ = text; }
    QString chooseOpenFile(const QString&, const QString&) override { return {}; }
    QStringList chooseOpenFiles(const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    QString chooseFolder(const QString&, const QString&) override { return {}; }

private:
    QString clipboard_;
};

SilentHost silentHost;
Host* currentHost = &silentHost;

}  // namespace

Host& host()
{
    return *currentHost;
}

void setHost(Host* h)
{
    // Null puts the silent host back, so host() never dereferences a null pointer.
    currentHost = h ? h : &silentHost;
}

}  // namespace korvel
