#pragma once

#include "web/post_processing.h"

#include <QWidget>

#include <atomic>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace korvel {

class Sheets;

// " Обработка PHP скриптом или Api": posts the cells of one column of the active sheet to a user's
// script, one cell a request, and writes the answers back; a stop button ends the run.
class PostProcessingWindow : public QWidget {
    Q_OBJECT
public:
    explicit PostProcessingWindow(Sheets& model, QWidget* parent = nullptr);

    PostProcessingSettings settings() const;
    bool isRunning() const { return running_; }

public slots:
    void showWindow();
    // "выполнить": the run, then its summary in a message.
    void run();
    void stop() { stop_ = true; }

private:
    Sheets& model_;
    QSpinBox* column_;
    QSpinBox* firstRow_;
    QLineEdit* address_;
    QLineEdit* fieldName_;
    QCheckBox* utf8_;
    QPushButton* runButton_;
    QPushButton* stopButton_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
};

}  // namespace korvel
