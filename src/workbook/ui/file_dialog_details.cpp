#include "workbook/ui/file_dialog_details.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace korvel {

namespace {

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
    // The columns of QFileSystemModel: name, size, type, date modified.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

}  // namespace

void showRussianFileDetails(QFileDialog& dialog)
{
    dialog.setProxyModel(new RussianFileDetails(&dialog));
}

}  // namespace korvel
