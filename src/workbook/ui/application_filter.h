#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>

namespace korvel {

// Installs one event filter of type Filter on the application and keeps it in `installed`: a later
// call while it lives, or a call before the application exists, does nothing. Returns the filter.
template <typename Filter>
Filter* installApplicationFilter(QPointer<Filter>& installed, const QString& name)
{
    if (!installed && qApp) {
        installed = new Filter(qApp);
        installed->setObjectName(name);
        qApp->installEventFilter(installed);
    }
    return installed;
}

}  // namespace korvel
