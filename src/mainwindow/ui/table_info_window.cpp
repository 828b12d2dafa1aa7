#include "mainwindow/ui/table_info_window.h"

#include "mainwindow/navigation.h"
#include "workbook/ui/clickable_label.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/periphery_commands.h"

#include <QLabel>
#include <QVBoxLayout>

namespace korvel {

TableInfoWindow::TableInfoWindow(MainWindow* window) : QWidget(window, Qt::Tool), window_(window)
{
    setObjectName(QStringLiteral("Form42"));
    setWindowTitle(QStringLiteral("Информация о таблице"));
    auto* layout = new QVBoxLayout(this);
    const QString captions[] = {QStringLiteral("Строк"), QStringLiteral("Столбцов"), QStringLiteral("Товаров")};
    for (int i = 0; i < 3; ++i) {
        labels_[i] = new QLabel(captions[i], this);
        labels_[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        layout->addWidget(labels_[i]);
    }
    auto* refresh = new ClickableLabel(QStringLiteral("Обновить информацию"), this);
    refresh->setObjectName(QStringLiteral("Label4"));
    refresh->setStyleSheet(QStringLiteral("color: navy;"));
    layout->addWidget(refresh);
    connect(refresh, &ClickableLabel::clicked, this, &TableInfoWindow::GETActiveTableInfo);
    closeOnEsc(this, QStringLiteral("EscAction"));
    resize(220, 120);
}

void TableInfoWindow::GETActiveTableInfo()
{
    const StringGrid* grid = window_->sheetModel().GETActiveStringGrid();
    if (!grid)
        return;
    const QStringList texts = tableInfoTexts(*grid);
    for (int i = 0; i < 3; ++i)
        labels_[i]->setText(texts[i]);
}

void TableInfoWindow::showEvent(QShowEvent* event)
{
    GETActiveTableInfo();
    QWidget::showEvent(event);
}

}  // namespace korvel
