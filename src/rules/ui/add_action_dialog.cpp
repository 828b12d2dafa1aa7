/*
 * Builds the tool window that composes one automator line: one tab per action kind, whose fields
 * feed BuildAction, which writes the line into the read-only preview. Path edits, tab changes and
 * set clicks each call BuildAction. It does nothing while the window is hidden, and showEvent
 * calls it once the window appears. The add button emits actionAdded with the preview text, and
 * the sets button only emits editSetsRequested for the owner to handle.
 */
#include "rules/ui/add_action_dialog.h"

#include "workbook/host.h"
#include "workbook/text_helpers.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {

// One filter shared by the open and the save chooser.
const QString kCsvFilter = QStringLiteral("CSV Files (*.csv)");

// Sets the object name and returns the same widget, so widgets can be built and named inside the
// constructor's initialiser list.
template <typename W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// A page with a label, a path edit and its "..." button.
QWidget* pathPage(QWidget* parent, const QString& label, QLineEdit* edit, QPushButton* browse)
{
    auto* page = new QWidget(parent);
    browse->setToolTip(QStringLiteral("Выбрать файл"));
    browse->setFixedWidth(32);
    auto* row = new QHBoxLayout;
    // The edit and the button are made on the dialog; adding them to this page's layout reparents
    // them to the page.
    row->addWidget(edit, 1);
    row->addWidget(browse);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(label, page));
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

}  // namespace

AddActionDialog::AddActionDialog(QWidget* parent)
    : QWidget(parent, Qt::Tool), pages_(named(new QTabWidget(this), QStringLiteral("PageControl1"))),
      openPath_(named(new QLineEdit(this), QStringLiteral("Edit1"))),
      savePath_(named(new QLineEdit(this), QStringLiteral("Edit2"))),
      preview_(named(new QLineEdit(this), QStringLiteral("SynEdit1")))
{
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(QStringLiteral(" Добавить действие в Автоматор"));
    resize(520, 240);

    auto* openBrowse = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("Button1"));
    auto* saveBrowse = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("Button4"));
    // Tabs are added in the order open, save, sets; BuildAction picks the action by index 0, 1 or
    // any other, so reordering them changes the action built.
    pages_->addTab(pathPage(pages_, QStringLiteral("Укажите файл для открытия"), openPath_, openBrowse),
                   QStringLiteral("Открыть CSV"));
    pages_->addTab(pathPage(pages_, QStringLiteral("Укажите, куда сохранить открытую таблицу"), savePath_, saveBrowse),
                   QStringLiteral("Сохранить CSV"));

    auto* setPage = new QWidget(pages_);
    auto* setLayout = new QGridLayout(setPage);
    setLayout->addWidget(new QLabel(QStringLiteral("Выберите нужный Set"), setPage), 0, 0, 1, 5);
    // All five radio buttons share setPage, so Qt keeps them mutually exclusive; each click
    // rebuilds the preview.
    for (int i = 0; i < 5; ++i) {
        sets_[std::size_t(i)] = named(new QRadioButton(QStringLiteral("Set %1").arg(i + 1), setPage),
                                      QStringLiteral("RadioButton%1").arg(i + 1));
        setLayout->addWidget(sets_[std::size_t(i)], 1, i);
        connect(sets_[std::size_t(i)], &QRadioButton::clicked, this, &AddActionDialog::BuildAction);
    }
    // The first set is checked so the sets page has a choice from the start; setChecked emits no
    // clicked, and the window is not shown yet anyway.
    sets_[0]->setChecked(true);
    auto* editSets = named(new QPushButton(QStringLiteral("Редактировать сеты"), setPage), QStringLiteral("Button3"));
    setLayout->addWidget(editSets, 2, 0, 1, 2);
    setLayout->setRowStretch(3, 1);
    pages_->addTab(setPage, QStringLiteral("Выполнить поиск-замену"));

    // Read-only, so the user cannot edit the line; in this file only BuildAction writes it.
    preview_->setReadOnly(true);
    auto* add =
        named(new QPushButton(QStringLiteral("Добавить действие в Автоматор"), this), QStringLiteral("Button2"));
    QFont bold = add->font();
    bold.setBold(true);
    add->setFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addWidget(preview_);
    layout->addWidget(add, 0, Qt::AlignRight);

    connect(openBrowse, &QPushButton::clicked, this, [this] {
        const QString file = host().chooseOpenFile(QStringLiteral("Открыть CSV"), kCsvFilter);
        if (!file.isEmpty())
            openPath_->setText(file);
    });
    connect(saveBrowse, &QPushButton::clicked, this, [this] {
        // Only a name for the script: the name is written as the user typed it, when the script runs.
        const QString file =
            host().chooseSaveFile(QStringLiteral("Сохранить CSV"), kCsvFilter, savePath_->text(), QString());
        if (!file.isEmpty())
            savePath_->setText(file);
    });
    connect(editSets, &QPushButton::clicked, this, &AddActionDialog::editSetsRequested);
    connect(pages_, &QTabWidget::currentChanged, this, &AddActionDialog::BuildAction);
    connect(openPath_, &QLineEdit::textChanged, this, &AddActionDialog::BuildAction);
    connect(savePath_, &QLineEdit::textChanged, this, &AddActionDialog::BuildAction);
    connect(add, &QPushButton::clicked, this, [this] { emit actionAdded(preview_->text()); });

    auto* esc = named(new QAction(this), QStringLiteral("Esc"));
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    // WindowShortcut: Esc closes the dialog only while focus is in its own window.
    esc->setShortcutContext(Qt::WindowShortcut);
    connect(esc, &QAction::triggered, this, &QWidget::close);
    addAction(esc);
}

QString AddActionDialog::preview() const
{
    return preview_->text();
}

void AddActionDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // BuildAction skips while the dialog is hidden, and by showEvent Qt already counts the widget
    // as visible, so this call brings in whatever the fields received meanwhile.
    BuildAction();
}

void AddActionDialog::BuildAction()
{
    if (!isVisible())
        return;
    switch (pages_->currentIndex()) {
    case 0:
        preview_->setText(QStringLiteral("[OPENCSV] ") + ClearStringTails(openPath_->text()));
        break;
    case 1:
        preview_->setText(QStringLiteral("[SAVECSV] ") + ClearStringTails(savePath_->text()));
        break;
    default:
        // Example: with Set 3 checked the preview becomes "[SR_SET3]"; with none checked it keeps
        // its earlier text.
        for (int i = 0; i < 5; ++i) {
            if (sets_[std::size_t(i)]->isChecked())
                preview_->setText(QStringLiteral("[SR_SET%1]").arg(i + 1));
        }
        break;
    }
}

}  // namespace korvel
