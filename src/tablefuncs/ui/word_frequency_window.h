#pragma once

#include "tablefuncs/word_frequency.h"

#include <QWidget>

class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace korvel {

class Sheets;

// "Частотность слов" (Form43): how often each word, or each whole value, occurs in the selected cells
// of the active sheet, most frequent first; chosen items go to the clipboard.
class WordFrequencyWindow : public QWidget {
    Q_OBJECT
public:
    explicit WordFrequencyWindow(Sheets& model, QWidget* parent = nullptr);

    // One count over the active sheet's selection into the list (the main window's menu item and
    // "Получить данные").
    void UPDateWordsData();
    // The listed items with their counts (t_F43WordsStrData / t_F43WordsIntData), in list order.
    const WordListing& words() const { return words_; }
    QListWidget* list() const { return list_; }
    QMenu* popupMenu() const { return menu_; }

private:
    void buildMenu();
    void copySelected(const QString& suffix);
    void selectByColour(bool coloured);
    void invertSelection();
    WordCountMode mode() const;

    Sheets& model_;
    QListWidget* list_;
    QMenu* menu_ = nullptr;
    QPushButton* runButton_;
    QPushButton* stopButton_;
    QProgressBar* gauge_;
    QRadioButton* wordsButton_;
    QRadioButton* words2Button_;
    QRadioButton* valuesButton_;
    QRadioButton* allButton_;
    QRadioButton* russianButton_;
    WordListing words_;
    bool t_F43Stop = false;
    bool running_ = false;
};

}  // namespace korvel
