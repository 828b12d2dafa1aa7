#pragma once

#include <QWidget>

class QsciScintilla;

namespace korvel {

// "Настройка быстрой вставки" (Form34): the quick-paste list, one snippet a line. Its text is kept in
// the options file ("F34_SE1").
class QuickPasteSettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit QuickPasteSettingsWindow(QWidget* parent = nullptr);

    QsciScintilla* listEditor() const { return editor_; }
    QString listText() const;

signals:
    // Every change of the list text, by the user or by the options file.
    void listChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void insertSelectedToken();

    QsciScintilla* editor_;
};

}  // namespace korvel
