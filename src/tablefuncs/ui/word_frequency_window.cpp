/*
 * Counts words or whole cell values in the selected area of the active sheet and lists them with
 * their counts, through a delegate that draws the count before each entry. UPDateWordsData runs
 * countSelectedWords with the mode and language filter chosen by the radio buttons, keeps the
 * result in words_ and fills the list. Each count is stored under kCountRole, not in the item
 * text. The context menu copies or changes the selection; copying takes item text only, and colour
 * selection relies on GETColorCode. The stop button and a listed sheet stop both set t_F43Stop.
 */
#include "tablefuncs/ui/word_frequency_window.h"

#include "storage/ui/settings_bindings.h"
#include "tablefuncs/title_colors.h"
#include "workbook/command_guard.h"
#include "workbook/host.h"
#include "workbook/progress_run.h"
#include "workbook/run_stops.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/ui/window_placement.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>

#include <algorithm>

namespace korvel {

namespace {

// This item data role holds each word's count. The item text holds only the word, so copying never
// includes the count.
constexpr int kCountRole = Qt::UserRole;

// An item drawn as its count and, 37 pixels further right, its text.
class CountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        // The base paint is never called: this fills the background itself and picks the pen from
        // the palette by selection state.
        const bool selected = o.state & QStyle::State_Selected;
        painter->fillRect(o.rect, selected ? o.palette.highlight() : o.palette.base());
        painter->setPen(selected ? o.palette.highlightedText().color() : o.palette.text().color());
        const QVariant count = index.data(kCountRole);
        // An item with no count under kCountRole is drawn with "err" in the count column.
        const QString countText = count.isValid() ? QString::number(count.toInt()) : QStringLiteral("err");
        const QRect r = o.rect.adjusted(2, 2, 0, 0);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignTop, countText);
        // The count and the text share one row: the count sits 2 px in, the word at a fixed 37 px,
        // both 2 px below the top.
        painter->drawText(o.rect.adjusted(37, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, o.text);
    }

    // The text stands 2 px below the item's top, so the item is 2 px taller on each side of it:
    // descenders and "_" stay inside.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // With a font 16 px high, each item is at least 20 px tall.
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 4));
        return size;
    }
};

}  // namespace

WordFrequencyWindow::WordFrequencyWindow(Sheets& model, QWidget* parent)
    : QWidget(parent, Qt::Tool), model_(model), list_(named(new QListWidget(this), "ListBox1"))
{
    setObjectName(QStringLiteral("Form43"));
    centreOnOwnerWhenShown(this);
    setWindowTitle(QStringLiteral("Частотность слов"));

    // Extended selection lets the menu's copy and select commands act on many items. Uniform item
    // sizes let the list skip measuring each item.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(new CountDelegate(list_));
    runButton_ = named(new QPushButton(QStringLiteral("Получить данные"), this), "Button1");
    runButton_->setToolTip(QStringLiteral("Получить данные из выделенной области таблицы"));
    stopButton_ = named(new QPushButton(QStringLiteral("Остановить"), this), "Button2");
    stopButton_->setEnabled(false);
    gauge_ = named(new QProgressBar(this), "Gauge1");
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: lime; }"));

    // There are two exclusive groups: the split mode with three buttons and the language filter
    // with two. The defaults are the plain word split and all words.
    wordsButton_ = named(new QRadioButton(QStringLiteral("Разбивать ячейки на слова"), this), "RadioButton1");
    words2Button_ = named(new QRadioButton(QStringLiteral("Разбивать ячейки на слова (2)"), this), "RadioButton5");
    words2Button_->setToolTip(
        QStringLiteral("В этом варианте за части слов будут считаться символы тире, нижнего подчеркивания и точки"));
    valuesButton_ = named(new QRadioButton(QStringLiteral("Значения ячеек целиком"), this), "RadioButton2");
    allButton_ = named(new QRadioButton(QStringLiteral("Все слова"), this), "RadioButton3");
    russianButton_ = named(new QRadioButton(QStringLiteral("Только русские"), this), "RadioButton4");
    auto* modeGroup = new QButtonGroup(this);
    for (QRadioButton* b : {wordsButton_, words2Button_, valuesButton_})
        modeGroup->addButton(b);
    auto* wordGroup = new QButtonGroup(this);
    wordGroup->addButton(allButton_);
    wordGroup->addButton(russianButton_);
    wordsButton_->setChecked(true);
    allButton_->setChecked(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(list_, 0, 0, 8, 1);
    layout->addWidget(runButton_, 0, 1);
    layout->addWidget(stopButton_, 1, 1);
    layout->addWidget(wordsButton_, 2, 1);
    layout->addWidget(words2Button_, 3, 1);
    layout->addWidget(valuesButton_, 4, 1);
    layout->addWidget(allButton_, 5, 1);
    layout->addWidget(russianButton_, 6, 1);
    layout->addWidget(gauge_, 8, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(7, 1);
    resize(646, 316);

    buildMenu();
    connect(runButton_, &QPushButton::clicked, this, guarded(this, &WordFrequencyWindow::UPDateWordsData));
    connect(stopButton_, &QPushButton::clicked, this, [this] { t_F43Stop = true; });
    closeOnEscape(this, "Action1");

    // The mode buttons are bound in the order words, values, words (2), which differs from their
    // order on screen.
    bindRadioGroup(QStringLiteral("F43_RB1"), {wordsButton_, valuesButton_, words2Button_});
    bindRadioGroup(QStringLiteral("F43_RB3"), {allButton_, russianButton_});
}

void WordFrequencyWindow::buildMenu()
{
    menu_ = named(new QMenu(this), "PopupMenu1");
    // Each action gets its object name and a guarded connection to its handler.
    auto add = [this](const char* name, const QString& caption, auto handler) {
        QAction* a = menu_->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, guarded(handler));
    };
    add("N1", QStringLiteral("Копировать выделенное в буфер"), [this] { copySelected(QString()); });
    add("N2", QStringLiteral("Копировать выделенное в буфер с добавлением вертикальной черты"),
        [this] { copySelected(QStringLiteral("|")); });
    menu_->addSeparator()->setObjectName(QStringLiteral("N3"));
    add("N5", QStringLiteral("Выделить все"), [this] { list_->selectAll(); });
    add("N4", QStringLiteral("Выделить цвета"), [this] { selectByColour(true); });
    add("N7", QStringLiteral("Выделить все, кроме цветов"), [this] { selectByColour(false); });
    // This selects everything except colour entries and copies those items without a suffix, in
    // one step.
    add("N8", QStringLiteral("Выделить все, кроме цветов и скопировать в буфер"), [this] {
        selectByColour(false);
        copySelected(QString());
    });
    add("N6", QStringLiteral("Инверсия выделения"), [this] { invertSelection(); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested point is in viewport coordinates, so it is mapped from the viewport to place
    // the menu at the click.
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(list_->viewport()->mapToGlobal(at)); });
}

WordCountMode WordFrequencyWindow::mode() const
{
    // Whole values win when checked; otherwise the second split variant is used if checked, or the
    // plain word split by default.
    if (valuesButton_->isChecked())
        return WordCountMode::Values;
    return words2Button_->isChecked() ? WordCountMode::Words2 : WordCountMode::Words;
}

void WordFrequencyWindow::UPDateWordsData()
{
    if (!runMayStart(running_))
        return;
    running_ = true;
    // The language filter is read before events are pumped, while mode() is read only at the count
    // call below.
    const bool onlyRussian = russianButton_->isChecked();
    t_F43Stop = false;
    // A close of the program meanwhile asks to stop the count rather than leave it running unseen.
    const RunStops::Listed listed(sheetRunStops(), [this] { t_F43Stop = true; });
    runButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    // The old list and, below, words_ are emptied first, so a stopped or empty count leaves both
    // empty instead of showing the previous result.
    list_->clear();
    gauge_->setValue(0);
    // Pumping lets the cleared list, the zero gauge and the switched buttons show before the count
    // starts.
    host().pump();
    words_.clear();

    const std::optional<WordListing> listing =
        countSelectedWords(model_, mode(), onlyRussian, t_F43Stop, [this](int p) { gauge_->setValue(p); });
    // Nothing is listed when the count returned no value or was stopped, even if a listing came
    // back.
    if (listing && !t_F43Stop) {
        words_ = *listing;
        // Repaints stay off while all the items are added, then one repaint shows them.
        list_->setUpdatesEnabled(false);
        for (const WordCount& w : words_) {
            auto* item = new QListWidgetItem(w.item);
            item->setData(kCountRole, w.count);
            list_->addItem(item);
        }
        list_->setUpdatesEnabled(true);
    }

    runButton_->setEnabled(true);
    stopButton_->setEnabled(false);
    // The gauge ends at 100 whether the count finished, was stopped or returned nothing.
    gauge_->setValue(100);
    // Only a visible window is raised, so a run from a hidden window does not pop it up.
    if (isVisible())
        raise();
    running_ = false;
}

void WordFrequencyWindow::copySelected(const QString& suffix)
{
    QStringList lines;
    // This walks items in list order, not selection order, and each selected text gets the suffix.
    // With "cat" and "dog" selected and "|" as the suffix, the lines are "cat|" and "dog|" before
    // joinLines joins them.
    for (int i = 0; i < list_->count(); ++i) {
        if (list_->item(i)->isSelected())
            lines << list_->item(i)->text() + suffix;
    }
    host().setClipboardText(joinLines(lines));
}

void WordFrequencyWindow::selectByColour(bool coloured)
{
    // The selection is replaced, not extended. An item counts as coloured when GETColorCode gives
    // a value above 0, and coloured picks which side gets selected.
    list_->clearSelection();
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        if ((GETColorCode(item->text()) > 0) == coloured)
            item->setSelected(true);
    }
}

void WordFrequencyWindow::invertSelection()
{
    // Each item's state flips on its own, so with nothing selected every item ends up selected.
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setSelected(!list_->item(i)->isSelected());
}

}  // namespace korvel
