/*
 * Builds and drives the near-duplicate window. load reads one column of the active sheet into
 * titles_, remembers that sheet and its rows in taken_, and ends by calling grade. grade runs
 * gradeNearDuplicates with a progress callback and the stop flag, then repaints the title list. A
 * click on a title lists its candidates and draws a word-by-word comparison. Key presses on the
 * two lists, caught in eventFilter, toggle a done mark, record a candidate as a duplicate into
 * groups_, or jump to the candidate's own title. done_ and grades_ are sized by load to titles_
 * and are indexed in step with the rows of titlesList_; mark later writes groups_ into the sheet
 * that taken_ names.
 */
#include "tablefuncs/ui/near_duplicates_window.h"

#include "workbook/command_guard.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/clickable_label.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/list_click.h"
#include "workbook/ui/named.h"
#include "storage/ui/settings_bindings.h"
#include "tablefuncs/ui/near_dup_keep_list_window.h"
#include "workbook/grid_primitives.h"
#include "workbook/host.h"
#include "workbook/progress_run.h"
#include "workbook/run_stops.h"
#include "workbook/sheets.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/window_placement.h"
#include "workbook/ui/window_manners.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Above this many titles, load only shows an advisory message; the titles are still listed and
// graded.
constexpr int kAdvisedTitles = 10000;
// kDone paints titles toggled with Space, and kRecorded paints titles whose grade is -1.
// kMoneyGreen serves both as grade 6 and as the background of paired words in the comparison
// picture.
const QColor kDone(0x00, 0xFF, 0x00);
const QColor kRecorded(0xC0, 0xC0, 0xC0);
const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);

void setItemColour(QListWidgetItem* item, const QColor& colour)
{
    // An invalid colour gives the default brush, which clears any background painted earlier. A
    // title that drops back to no grade therefore loses its old colour.
    item->setBackground(colour.isValid() ? QBrush(colour) : QBrush());
}

}  // namespace

// Grades 1 to 6 map to fixed colours. Any other value, including the 0 that load assigns and the
// -1 of recorded duplicates, yields an invalid colour, which setItemColour turns into no
// background.
QColor NearDuplicatesWindow::gradeColour(int grade)
{
    switch (grade) {
    case 1:
        return QColor(0xFF, 0x00, 0x00);
    case 2:
        return QColor(0xFF, 0x80, 0x80);
    case 3:
        return QColor(0xFF, 0x80, 0x00);
    case 4:
        return QColor(0x80, 0x80, 0x00);
    case 5:
        return QColor(0xA6, 0xCA, 0xF0);
    case 6:
        return kMoneyGreen;
    default:
        return {};
    }
}

NearDuplicatesWindow::NearDuplicatesWindow(Sheets& model, QWidget* parent)
    : QWidget(parent, Qt::Tool), model_(model), form53_(new NearDupKeepListWindow(this))
{
    setObjectName(QStringLiteral("Form52"));
    centreOnOwnerWhenShown(this);
    setWindowTitle(QStringLiteral("NoDups"));
    resize(812, 473);

    titlesList_ = named(new QListWidget(this), "ListBox1");
    groupsList_ = named(new QListWidget(this), "ListBox3");
    candidatesList_ = named(new QListWidget(this), "ListBox2");
    // Several candidates can be selected, but recording and opening act only on the current row.
    candidatesList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (QListWidget* list : {titlesList_, candidatesList_}) {
        list->setUniformItemSizes(true);
        // Routes the key presses of both lists through eventFilter below.
        list->installEventFilter(this);
    }
    image_ = named(new QLabel(this), "Image1");
    image_->setFixedHeight(105);
    image_->setMinimumWidth(200);
    title1_ = named(new QLabel(this), "Label2");
    title2_ = named(new QLabel(this), "Label3");
    // Must come after title1_, title2_ and image_ exist, since clearComparison writes into all
    // three.
    clearComparison();

    column_ = spinBox(this, "SpinEdit1", 1, 77777777, 3, QStringLiteral("Столбец таблицы"));
    headerRows_ = spinBox(this, "SpinEdit2", 0, 777777777, 1, QStringLiteral("Строк шапки таблицы"));
    markColumn_ = spinBox(this, "SpinEdit3", 1, 7777777, 1);
    loadButton_ = named(new QPushButton(QStringLiteral("Получить данные"), this), "Button1");
    auto* settings = named(new ClickableLabel(QStringLiteral("Настроить"), this), "Label1");
    settings->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    gradeButton_ = named(new QPushButton(QStringLiteral("Перекрасить"), this), "Button4");
    // Stays disabled until a pass has run; grade re-enables it when it finishes.
    gradeButton_->setEnabled(false);
    gauge_ = named(new QProgressBar(this), "Gauge1");
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: lime; }"));
    stopButton_ = named(new QPushButton(QStringLiteral("Остановить"), this), "Button2");
    // Enabled only while grade runs a pass.
    stopButton_->setEnabled(false);
    auto* markButton = named(new QPushButton(QStringLiteral("Отметить дубли"), this), "Button3");
    latinOnly_ = named(new QCheckBox(QStringLiteral("Только слова из латиницы и цифр"), this), "CheckBox1");

    // Two lines of controls, so that they fit the window's 812 pixels: the run, then the filter and
    // the marking.
    auto* controls = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{column_, headerRows_, loadButton_, settings, gradeButton_})
        controls->addWidget(w);
    controls->addWidget(gauge_, 1);
    controls->addWidget(stopButton_);
    auto* options = new QHBoxLayout;
    options->addWidget(latinOnly_);
    options->addStretch();
    options->addWidget(markColumn_);
    options->addWidget(markButton);
    // The two halves share the width equally, as the left panel takes half of the window.
    auto* left = new QVBoxLayout;
    left->addWidget(groupsList_);
    // The titles list takes the spare height; the groups list keeps its natural size.
    left->addWidget(titlesList_, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(title1_);
    right->addWidget(title2_);
    right->addWidget(image_);
    right->addWidget(candidatesList_, 1);
    auto* halves = new QHBoxLayout;
    halves->addLayout(left, 1);
    halves->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addLayout(options);
    layout->addLayout(halves, 1);

    connect(loadButton_, &QPushButton::clicked, this, guarded(this, &NearDuplicatesWindow::load));
    connect(gradeButton_, &QPushButton::clicked, this, guarded(this, &NearDuplicatesWindow::grade));
    // Sets the flag that grade hands to gradeNearDuplicates. Disabling the button means further
    // presses do nothing until the next pass enables it.
    connect(stopButton_, &QPushButton::clicked, this, [this] {
        t_F52_Stop = true;
        stopButton_->setEnabled(false);
    });
    connect(markButton, &QPushButton::clicked, this, guarded([this] { mark(); }));
    connect(settings, &ClickableLabel::clicked, this, [this] { bringForward(form53_); });
    onListClick(titlesList_, [this] { selectTitle(titlesList_->currentRow()); });
    // Maps the list row to the sheet row the title was read from, then selects that row in the
    // sheet.
    connect(titlesList_, &QListWidget::itemDoubleClicked, this, guarded([this](QListWidgetItem* item) {
        selectRowInSheet(titles_.row(titlesList_->row(item)));
    }));
    onListClick(candidatesList_, [this] {
        const int k = candidatesList_->currentRow();
        // current_ is -1 after a load until a title is chosen. The check keeps a click on a stale
        // candidate from comparing against no title.
        if (current_ >= 0 && k >= 0)
            DrawCompareWords(titles_.title(current_), candidates_[std::size_t(k)].title);
    });
    connect(candidatesList_, &QListWidget::itemDoubleClicked, this, guarded([this](QListWidgetItem* item) {
        selectRowInSheet(candidates_[std::size_t(candidatesList_->row(item))].row);
    }));
    closeOnEscape(this, "Action1");

    bindCheck(QStringLiteral("F52_CHCK1"), latinOnly_);
}

// Resets every list and all per-title state, then reads the titles and calls grade. Both steps
// first check runMayStart with grading_.
void NearDuplicatesWindow::load()
{
    if (!runMayStart(grading_))
        return;
    // Asks only when titles are already listed, because reloading discards the done marks, grades
    // and recorded groups.
    if (titlesList_->count() > 0 &&
        !host().confirm(QStringLiteral("Подтверждаете сброс текущего прогресса нахождения дублей?")))
        return;
    loadButton_->setEnabled(false);
    gradeButton_->setEnabled(false);
    host().pump();
    gauge_->setValue(0);
    titlesList_->clear();
    groupsList_->clear();
    candidatesList_->clear();
    clearComparison();
    current_ = -1;
    candidates_.clear();
    groups_.clear();
    t_F52_Stop = false;

    // The keep list is fetched from the Form53 window only when the Latin-only filter is on.
    NearDupWordFilter filter;
    filter.latinOnly = latinOnly_->isChecked();
    if (filter.latinOnly)
        filter.keep = form53_->keepList();
    // With no active grid, taken_ and titles_ are empty, so grade then runs over nothing.
    const StringGrid* grid = model_.GETActiveStringGrid();
    taken_ = grid ? ListRows(model_.GETActiveDataIndex(), *grid) : ListRows();
    titles_ = grid ? NearDupTitles(*grid, column_->value(), headerRows_->value(), filter) : NearDupTitles();
    // Sized to titles_ so that index i of done_, grades_, titles_ and titlesList_ all refer to the
    // same title; every entry starts at 0.
    done_.assign(std::size_t(titles_.size()), 0);
    grades_.assign(std::size_t(titles_.size()), 0);
    // List repaints are suspended while thousands of items are added, then turned back on.
    titlesList_->setUpdatesEnabled(false);
    for (int i = 0; i < titles_.size(); ++i)
        titlesList_->addItem(titles_.title(i));
    titlesList_->setUpdatesEnabled(true);
    if (titles_.size() > kAdvisedTitles)
        host().message(QStringLiteral("Инструмент рассчитан на обработку файлов до 10000 строк. Если получение "
                                      "данных займет длительное время, остановите выполнение."));
    // grading_ is still false here, so grade's own check passes unless another run holds it.
    grade();
}

// Runs one grading pass over titles_, keeping the buttons in a running state until it returns.
// grading_ is set for the whole pass.
void NearDuplicatesWindow::grade()
{
    if (!runMayStart(grading_))
        return;
    grading_ = true;
    t_F52_Stop = false;
    // A close of the program meanwhile asks to stop the pass rather than leave it running unseen.
    const RunStops::Listed listed(sheetRunStops(), [this] { t_F52_Stop = true; });
    loadButton_->setEnabled(false);
    gradeButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    host().pump();
    // The callback moves the gauge. The pass reads the same t_F52_Stop member that the Stop button
    // and the program-close hook set.
    const NearDupGradingResult result =
        gradeNearDuplicates(titles_, grades_, t_F52_Stop, [this](int p) { gauge_->setValue(p); });
    // Duplicates recorded while the pass ran keep their mark; after a stop the titles compared so far
    // keep their grades and the rest have none.
    for (std::size_t i = 0; i < grades_.size() && i < result.grades.size(); ++i) {
        // Only entries other than -1 take the new grade. For example, grades_ {0,-1,2} with a
        // result of {3,4,0} become {3,-1,0}. The loop is bounded by both sizes.
        if (grades_[i] != -1)
            grades_[i] = result.grades[i];
    }
    // Set to 100 even after a stop, as the pass has ended either way.
    gauge_->setValue(100);
    paintTitles();
    if (result.stopped)
        host().message(QStringLiteral("Сравнение остановлено. Сравнено заголовков: ") + QString::number(result.graded)
                       + QStringLiteral(" из ") + QString::number(result.compared) + u'.');
    loadButton_->setEnabled(true);
    gradeButton_->setEnabled(true);
    stopButton_->setEnabled(false);
    // Cleared last, after the buttons are restored, so a new run can start only from this point.
    grading_ = false;
}

// Writes the recorded groups into column markColumn_ of the sheet and rows captured at load time
// in taken_, not of the sheet active now.
int NearDuplicatesWindow::mark()
{
    return markNearDuplicates(model_, taken_, groups_, markColumn_->value());
}

void NearDuplicatesWindow::paintTitles()
{
    titlesList_->setUpdatesEnabled(false);
    // Bounded by both the list and titles_, in case they differ in length.
    for (int i = 0; i < titlesList_->count() && i < titles_.size(); ++i) {
        const int g = grades_[std::size_t(i)];
        // A done mark outranks a recorded duplicate, which outranks the grade. For example, done_
        // 1 with grade -1 paints kDone.
        const QColor colour = done_[std::size_t(i)] ? kDone : g == -1 ? kRecorded : gradeColour(g);
        setItemColour(titlesList_->item(i), colour);
    }
    titlesList_->setUpdatesEnabled(true);
}

void NearDuplicatesWindow::selectTitle(int index)
{
    // An out-of-range index leaves the current row as it was, and SelectListBox1Item then acts on
    // that row.
    if (index >= 0 && index < titlesList_->count())
        titlesList_->setCurrentRow(index);
    SelectListBox1Item();
}

void NearDuplicatesWindow::SelectListBox1Item()
{
    const int index = titlesList_->currentRow();
    // Nothing current, or a current row that is not selected, shows the short error and leaves the
    // candidates unchanged.
    if (index < 0 || !titlesList_->item(index)->isSelected()) {
        host().message(QStringLiteral("Err: 1"));
        return;
    }
    candidatesList_->clear();
    current_ = index;
    // The groups_ exclusion test is handed to nearDupCandidates, so the recorded groups take part
    // in building the list.
    candidates_ = nearDupCandidates(titles_, current_, [this](int row) { return groups_.InExcludedElements(row); });
    candidatesList_->setUpdatesEnabled(false);
    for (const NearDupCandidate& c : candidates_) {
        auto* item = new QListWidgetItem(c.line());
        setItemColour(item, gradeColour(c.grade));
        candidatesList_->addItem(item);
    }
    candidatesList_->setUpdatesEnabled(true);
    // The comparison is redrawn only if the refilled list has a current, selected row. Otherwise
    // the previous picture stays.
    const int selected = candidatesList_->currentRow();
    if (selected >= 0 && candidatesList_->item(selected)->isSelected())
        DrawCompareWords(titles_.title(current_), candidates_[std::size_t(selected)].title);
}

// Bound to Delete or Backspace on the candidate list. Records the focused candidate's sheet row as
// a duplicate of the current title's row, then refreshes the colours, the groups list and the
// candidates.
void NearDuplicatesWindow::recordFocusedCandidate()
{
    const int k = candidatesList_->currentRow();
    if (k < 0 || current_ < 0)
        return;
    const int dupRow = candidates_[std::size_t(k)].row;
    groups_.F52AddDup(dupRow, titles_.row(current_));
    // Every title read from that sheet row gets -1, which grade later preserves and paintTitles
    // shows as kRecorded.
    for (int i = 0; i < titles_.size(); ++i) {
        if (titles_.row(i) == dupRow)
            grades_[std::size_t(i)] = -1;
    }
    paintTitles();
    groupsList_->clear();
    groupsList_->addItems(groups_.ListDupsData());
    // Re-lists the candidates so they reflect the updated groups.
    SelectListBox1Item();
}

// Bound to Ctrl+Left. Finds which title was read from the candidate's sheet row and makes that
// title current.
void NearDuplicatesWindow::openFocusedCandidate()
{
    const int k = candidatesList_->currentRow();
    if (k < 0)
        return;
    const int index = titles_.indexOfRow(candidates_[std::size_t(k)].row);
    if (index < 0) {
        host().message(QStringLiteral("Элемент не найден!"));
        return;
    }
    selectTitle(index);
}

// On the titles list, Space toggles the done mark, and Right without Ctrl moves focus to the
// candidates. On the candidate list, Delete or Backspace records a duplicate, Ctrl+Left opens the
// candidate, and plain Left returns focus. Only the Right and Left cases are consumed; the rest
// still reach the list.
bool NearDuplicatesWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    if (watched == titlesList_) {
        if (key->key() == Qt::Key_Space) {
            const int i = titlesList_->currentRow();
            if (i >= 0) {
                // Toggles between 0 and 1, so a second Space undoes the first.
                done_[std::size_t(i)] = done_[std::size_t(i)] ? 0 : 1;
                paintTitles();
            }
        } else if (key->key() == Qt::Key_Right && !ctrl) {
            candidatesList_->setFocus();
            return true;
        }
    } else if (watched == candidatesList_) {
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            recordFocusedCandidate();
        } else if (key->key() == Qt::Key_Left) {
            if (ctrl)
                openFocusedCandidate();
            else
                titlesList_->setFocus();
            return true;
        }
    }
    // Space, Delete and Backspace fall through to here, so the lists still receive them.
    return QWidget::eventFilter(watched, event);
}

// Shows both titles as captions and draws their words in two rows, top at y 3 and bottom at y 23.
// Paired words are drawn first on green, column by column, then the unpaired words on white. Each
// word advances x by its width plus 7; for example, a 40-pixel word at x 3 places the next word at
// x 50. The pairs loop relies on pairedBottom having at least as many entries as pairedTop.
void NearDuplicatesWindow::DrawCompareWords(const QString& Title1, const QString& Title2)
{
    title1_->setText(ClearStringTails(Title1));
    title2_->setText(ClearStringTails(Title2));
    const WordComparison c = compareTitleWords(Title1, Title2);
    // The height matches image_'s fixed 105 pixels. The width leaves room for long titles beyond
    // the label's 200-pixel minimum.
    QPixmap picture(1024, 105);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const QFontMetrics metrics(painter.font());
    int xTop = 3, xBottom = 3;
    const auto write = [&](int& x, int y, const QString& word, const QColor& background) {
        const int width = metrics.horizontalAdvance(word);
        painter.fillRect(x, y, width, metrics.height(), background);
        painter.drawText(x, y + metrics.ascent(), word);
        x += width + 7;
    };
    for (qsizetype i = 0; i < c.pairedTop.size(); ++i) {
        write(xTop, 3, c.pairedTop[i], kMoneyGreen);
        write(xBottom, 23, c.pairedBottom[i], kMoneyGreen);
    }
    for (const QString& word : c.restTop)
        write(xTop, 3, word, Qt::white);
    for (const QString& word : c.restBottom)
        write(xBottom, 23, word, Qt::white);
    // The painter must finish before the pixmap is handed to the label.
    painter.end();
    image_->setPixmap(picture);
}

// Used at construction and on each load, so no stale pair stays shown.
void NearDuplicatesWindow::clearComparison()
{
    title1_->setText(QStringLiteral("Выражение 1"));
    title2_->setText(QStringLiteral("Выражение 2"));
    QPixmap blank(1024, 105);
    blank.fill(Qt::white);
    image_->setPixmap(blank);
}

// Switches to the sheet recorded in taken_. Row 0 and rows beyond the grid are ignored.
void NearDuplicatesWindow::selectRowInSheet(int row)
{
    StringGrid* grid = taken_.goToGrid(model_);
    if (grid && row > 0 && row < grid->rowCount())
        SelectSGRow(*grid, row, model_.editor(taken_.sheet()));
}

}  // namespace korvel
