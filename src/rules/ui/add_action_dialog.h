#pragma once

#include <QWidget>

#include <array>

class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace korvel {

// " Добавить действие в Автоматор" (Form15): an open, a save or a rule-set action built from its page
// into the one-line preview "SynEdit1"; "Добавить действие в Автоматор" hands the preview over.
class AddActionDialog : public QWidget {
    Q_OBJECT
public:
    explicit AddActionDialog(QWidget* parent = nullptr);

    QString preview() const;
    // Sets the preview from the active page (only while the dialog is shown).
    void BuildAction();

signals:
    // "Добавить действие в Автоматор" with the preview's text.
    void actionAdded(const QString& line);
    // "Редактировать сеты".
    void editSetsRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* pages_;
    QLineEdit* openPath_;
    QLineEdit* savePath_;
    std::array<QRadioButton*, 5> sets_{};
    QLineEdit* preview_;
};

}  // namespace korvel
