/*
 * Builds the fill palette tool window and routes its buttons to the fill functions. Each swatch
 * calls ColorizeSGSelection with its colour index, the clear button calls ClearAllFill on the
 * sheets, and the group box runs FillEmptyCells from the column in the spin box. Every action that
 * changes the fill emits fillChanged afterwards, so the owner repaints the grid only once the
 * change is done. Each button's handler is wrapped in guarded, and Escape closes the window.
 */
#include "mainwindow/ui/fill_palette_window.h"

#include "mainwindow/fill_tools.h"
#include "workbook/command_guard.h"
#include "workbook/host.h"
#include "workbook/sheets.h"
#include "workbook/ui/window_manners.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Text that the information button shows through host().message.
const QString kImportantInformation = QStringLiteral(
    "Так как у ячеек компонента таблицы нет свойств цвета, на данный момент окраска реализована с помощью "
    "наложения отдельного массива данных хранящегося в памяти (сетки цветов).\r\n"
    "При удалениии, перемещении, строк, столбцов и ячеек (а также при изменении структуры таблицы другими "
    "функциями) необходимо пересчитывать сетку цветов отдельно.\r\n"
    "Сейчас это не производится, но планируется это сделать в будущем (по мере возможности).\r\n"
    "Поэтому сейчас сетка цветов может смещаться при перемещении/удалении столбцов и строк таблицы.\r\n\r\n"
    "Для сохранения таблицы и сетки цветов в файл *.korv пользуйтесь пунктом главнго меню - Файл -> "
    "Сохранить CSV как... и в диалоге сохранения выберите тип файла korv (KORVEL Files)!");

QPushButton* swatchButton(QWidget* parent, const char* name, int ColorIndex)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(40, 28);
    // Index 0 is drawn white, as it is the no-fill swatch; any other index takes its colour from
    // paletteColor.
    const QColor color = ColorIndex == 0 ? QColor(Qt::white) : paletteColor(ColorIndex);
    button->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;").arg(color.name()));
    return button;
}

}  // namespace

FillPaletteWindow::FillPaletteWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form56"));
    setWindowTitle(QStringLiteral("Заливка (выделите ячейки и выберите цвет)"));

    auto* swatches = new QGridLayout;
    // First row: 1, 2, 3, none and "Убрать всю заливку"; second row: 4, 5, 6, 7 and the information.
    const struct {
        // Object name, colour index and grid place of each swatch; the names do not follow the
        // colour order.
        const char* name;
        int index;
        int row;
        int col;
    } panels[] = {{"Panel4", 1, 0, 0}, {"Panel3", 2, 0, 1}, {"Panel2", 3, 0, 2}, {"Panel5", 0, 0, 3},
                  {"Panel10", 4, 1, 0}, {"Panel9", 5, 1, 1}, {"Panel8", 6, 1, 2}, {"Panel7", 7, 1, 3}};
    // Each swatch is built and placed by the same steps, and only its table entry differs.
    for (const auto& p : panels) {
        QPushButton* button = swatchButton(this, p.name, p.index);
        // The index is copied into a local so each lambda captures its own value.
        const int index = p.index;
        connect(button, &QPushButton::clicked, this, guarded([this, index] { swatch(index); }));
        swatches->addWidget(button, p.row, p.col);
    }
    auto* clearAll = new QPushButton(QStringLiteral("Убрать всю заливку"), this);
    clearAll->setObjectName(QStringLiteral("Button1"));
    connect(clearAll, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    // The fifth column of both rows holds the two text buttons beside the swatches.
    swatches->addWidget(clearAll, 0, 4);
    auto* information = new QPushButton(QStringLiteral("Важная информация!"), this);
    information->setObjectName(QStringLiteral("Button2"));
    connect(information, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    swatches->addWidget(information, 1, 4);

    auto* group = new QGroupBox(QStringLiteral("Выделение цветом незаполненных товаров "), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(new QLabel(QStringLiteral("С какого столбца производить анализ"), group));
    firstColumn_ = new QSpinBox(group);
    firstColumn_->setObjectName(QStringLiteral("SpinEdit1"));
    // The spin box takes any value in this wide range, and its value goes to FillEmptyCells
    // unchanged.
    firstColumn_->setRange(-999999999, 999999999);
    firstColumn_->setValue(1);
    groupLayout->addWidget(firstColumn_);
    auto* run = new QPushButton(QStringLiteral("Выполнить"), group);
    run->setObjectName(QStringLiteral("Button3"));
    connect(run, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    groupLayout->addWidget(run);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(swatches);
    layout->addWidget(group);

    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("F56Close"));
    // Escape closes the palette while it has focus.
    close->setShortcut(Qt::Key_Escape);
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
}

void FillPaletteWindow::showWindow()
{
    bringForward(this);
}

void FillPaletteWindow::swatch(int ColorIndex)
{
    // Only the colour index is passed; the cells to fill are not chosen here.
    ColorizeSGSelection(ColorIndex);
    emit fillChanged();
}

void FillPaletteWindow::Button1Click()
{
    ClearAllFill(sheets());
    emit fillChanged();
}

void FillPaletteWindow::Button2Click()
{
    host().message(kImportantInformation);
}

void FillPaletteWindow::Button3Click()
{
    // The spin box is read when the button is pressed, so later changes to it do nothing until the
    // next run.
    FillEmptyCells(sheets(), firstColumn_->value());
    emit fillChanged();
}

}  // namespace korvel
