#pragma once

#include <QString>

namespace korvel {

// The program has no web site of its own, so no help pages: every help button, label and menu item,
// the About window's links and the ideas button say so in place of opening a page that does not exist.
inline const QString kNoHelpPages =
    QStringLiteral("У программы нет сайта и страниц справки. Подсказка к кнопке или полю окна появляется "
                   "при наведении на них курсора.");
inline const QString kNoMakerSite = QStringLiteral("У программы нет своего сайта.");
// The PHP/API window's «test»: there is no test script to fill in.
inline const QString kNoTestScript =
    QStringLiteral("У программы нет своего сайта и тестового скрипта на нем. Укажите в поле адреса адрес "
                   "своего скрипта или Api.");

// Help asked for: says kNoHelpPages through the host.
void sayNoHelpPages();
// A page of the maker's site asked for: says kNoMakerSite through the host.
void sayNoMakerSite();

}  // namespace korvel
