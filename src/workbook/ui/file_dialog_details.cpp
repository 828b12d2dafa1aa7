#include "workbook/ui/file_dialog_details.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <initializer_list>

namespace korvel {

namespace {

// The columns of QFileSystemModel: name, size, type, date modified.
constexpr int kNameColumn = 0;
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

// The dialog's list with sizes and dates in Russian notation; everything else as the dialog's own
// model gives it.
class RussianFileDetails final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        if (index.column() == kSizeColumn && !files->isDir(source))
            return russian.formattedDataSize(files->size(source));
        if (index.column() == kDateColumn)
            return russian.toString(files->lastModified(source), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }

private:
};

// The widest texts the detail columns show, in Russian notation: sizes below each unit's next, a date,
// the types of a folder and of the files the program's choosers look for.
QStringList widestDetails(int column)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    switch (column) {
    case kSizeColumn: {
        QStringList sizes{russian.formattedDataSize(1000)};
        for (const qint64 unit : {qint64(1) << 10, qint64(1) << 20, qint64(1) << 30})
            sizes << russian.formattedDataSize(unit * 1000 - 1);
        return sizes;
    }
    case kDateColumn: return {russian.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat)};
    default: {
        QStringList types{QCoreApplication::translate("QAbstractFileIconProvider", "Folder")};
        const QMimeDatabase mimeTypes;
        for (const char* name : {"x.csv", "x.txt", "x.xlsx", "x.xls", "x.jpg", "x.png"})
            types << mimeTypes.mimeTypeForFile(QLatin1String(name), QMimeDatabase::MatchExtension).comment();
        return types;
    }
    }
}

// Widens the detail columns of the dialog's list to their widest texts.
void widenDetailColumns(QTreeView& list)
{
    QHeaderView* header = list.header();
    const QFontMetrics metrics(list.font());
    // An item view leaves a margin each side of its text (QCommonStyle's item text margin).
    const int margins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    for (const int column : {kSizeColumn, kTypeColumn, kDateColumn}) {
        int width = header->sectionSizeHint(column);
        for (const QString& text : widestDetails(column))
            width = std::max(width, metrics.horizontalAdvance(text) + margins);
        header->resizeSection(column, std::max(header->sectionSize(column), width));
    }
}

// Makes the dialog wide enough for every column of its list as it is shown, when its list has its
// place in it and before it reaches the screen. A layout Qt saved may ask for more than the screen
// holds (names dragged wide, or saved on a wider screen): the names then give up the rest, so that the
// details stay whole and in sight.
class WideEnoughWhenShown final : public QObject {
public:
    WideEnoughWhenShown(QFileDialog& dialog, QTreeView& list) : QObject(&dialog), dialog_(dialog), list_(list)
    {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog_ && event->type() == QEvent::Show)
            fitColumns();
        return false;
    }

private:
    void fitColumns()
    {
        QHeaderView* header = list_.header();
        const int wanted = header->length() + list_.verticalScrollBar()->sizeHint().width() + 2 * list_.frameWidth();
        const int missing = wanted - list_.width();
        if (missing <= 0)
            return;
        const int screenWidth = dialog_.screen()->availableGeometry().width();
        const int width = std::max(dialog_.width(), std::min(dialog_.width() + missing, screenWidth));
        const int rest = missing - (width - dialog_.width());
        dialog_.resize(width, dialog_.height());
        if (rest > 0) {
            const int names = header->sectionSize(kNameColumn);
            header->resizeSection(kNameColumn, std::max(header->sectionSizeHint(kNameColumn), names - rest));
        }
    }

    QFileDialog& dialog_;
    QTreeView& list_;
};

}  // namespace

void showRussianFileDetails(QFileDialog& dialog)
{
    dialog.setProxyModel(new RussianFileDetails(&dialog));
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        widenDetailColumns(*list);
        new WideEnoughWhenShown(dialog, *list);
    }
}

}  // namespace korvel
