#pragma once

#include <QWidget>

class QsciScintilla;

namespace korvel {

// The rules every key value of the exact duplicate checks passes through before it is compared.
class DuplicateKeyRulesWindow : public QWidget {
    Q_OBJECT
public:
    explicit DuplicateKeyRulesWindow(QWidget* parent = nullptr);

    // The rule lines, CR LF between them.
    QString rules() const;

private:
    QsciScintilla* editor_;
};

}  // namespace korvel
