#pragma once

#include <QWidget>

class QProgressBar;

namespace korvel {

// The progress window of long table loops: one gauge 0..100. Closing it, by the user (Esc or the
// close button) or by the program, sets t_MainGaugeStop.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);
    void setValue(int percent);
    int value() const;

protected:
    // Centred on the main window each time it appears.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* gauge_;
};

}  // namespace korvel
