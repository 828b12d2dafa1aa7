/*
 * Builds a fixed-size modal tool window that shows the program name, the version part of the
 * caption and two clickable labels. Both labels go to sayNoMakerSite, and Esc closes the window
 * through reject.
 */
#include "mainwindow/ui/about_window.h"

#include "mainwindow/program_globals.h"
#include "workbook/ui/clickable_label.h"
#include "workbook/maker_site.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace korvel {

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral(" О программе"));
    setModal(true);

    auto* name = new QLabel(QStringLiteral("KORVEL"), this);
    name->setObjectName(QStringLiteral("Label1"));
    name->setStyleSheet(QStringLiteral("color: green; font-weight: bold; font-size: 15px;"));
    // The caption with its leading "KORVEL " (7 characters) cut off, so a caption "KORVEL X" shows
    // "X". A caption without that prefix still loses its first 7 characters.
    auto* version = new QLabel(programCaption().mid(QStringLiteral("KORVEL ").size()), this);
    version->setObjectName(QStringLiteral("LabelVersion"));
    auto* site = new ClickableLabel(QStringLiteral("Посетить WEB сайт программы"), this);
    site->setObjectName(QStringLiteral("Label2"));
    site->setStyleSheet(QStringLiteral("color: navy;"));
    auto* support = new ClickableLabel(QStringLiteral("Поддержать проект"), this);
    support->setObjectName(QStringLiteral("Label3"));
    support->setStyleSheet(QStringLiteral("color: green;"));
    // Both labels are wired to the same handler, so a click on either one does the same thing.
    connect(site, &ClickableLabel::clicked, this, &sayNoMakerSite);
    connect(support, &ClickableLabel::clicked, this, &sayNoMakerSite);

    auto* esc = new QAction(this);
    esc->setObjectName(QStringLiteral("Esc"));
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(esc, &QAction::triggered, this, &QDialog::reject);
    addAction(esc);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 20, 32, 20);
    layout->setSpacing(8);
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(version), static_cast<QWidget*>(site),
                       static_cast<QWidget*>(support)})
        layout->addWidget(w, 0, Qt::AlignHCenter);
    // Each dimension takes the larger of the layout's hint and 300×150. A hint of 250×180 gives
    // 300×180.
    setFixedSize(sizeHint().expandedTo(QSize(300, 150)));
}

}  // namespace korvel
