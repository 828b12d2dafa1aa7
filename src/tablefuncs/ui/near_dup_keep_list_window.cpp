/*
 * Builds a small tool window with two lists of words to keep, each switched by its own check box:
 * colour words prefilled from a built-in list, and free words that start empty. Both boxes start
 * checked, and all four inputs are stored through settings bindings. keepList hands the current
 * state of the boxes and the text of both lists to BuildStopWordsSL and returns the set it builds.
 */
#include "tablefuncs/ui/near_dup_keep_list_window.h"

#include "storage/ui/settings_bindings.h"
#include "tablefuncs/near_duplicates.h"
#include "workbook/ui/escape_closes.h"
#include "workbook/ui/named.h"
#include "workbook/ui/window_placement.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QStringList>
#include <QVBoxLayout>

namespace korvel {

namespace {

// The colour words kept by default, as the list has always held them.
const char16_t* const kColourWords[] = {
    u"шимо",        u"ясень",        u"дуб",          u"темный",       u"слон",        u"слоновая",
    u"бодега",      u"светлый",      u"венге",        u"бежевый",      u"кость",       u"венге",
    u"касцина",     u"графит",       u"орех",         u"клен",         u"зеленый",     u"зеленая",
    u"хаки",        u"бирюзовый",    u"бирюзовая",    u"красный",      u"красная",     u"коралловый",
    u"синий",       u"синяя",        u"голубой",      u"голубая",      u"оранжевый",   u"оранжевая",
    u"серый",       u"серебристый",  u"серая",        u"серебристая",  u"антрацит",    u"фиолетовый",
    u"фиолетовая",  u"белый",        u"белая",        u"белое",        u"белые",       u"золотой",
    u"золотистый",  u"желтый",       u"желтая",       u"золотистая",   u"коричневый",  u"шоколадный",
    u"коричневая",  u"шоколадная",   u"розовый",      u"розовая",      u"пурпурный",   u"пурпурная",
    u"лиловый",     u"лиловая",      u"многоцветный", u"многоцветная", u"разноцветный", u"разноцветная",
    u"бежевый",     u"бежевая",      u"оливковый",    u"оливковая",    u"черный",      u"черная",
    u"черное",      u"черные",       u"темный",       u"индиго",       u"капучино",    u"латте",
    u"шоколад",     u"натуральный",
};

}  // namespace

// Qt::Tool makes this a tool window of its parent, and centreOnOwnerWhenShown is set up before the
// first show.
NearDupKeepListWindow::NearDupKeepListWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form53"));
    centreOnOwnerWhenShown(this);
    setWindowTitle(QStringLiteral("Дополнительная настройка"));
    resize(545, 481);

    keepColours_ = named(new QCheckBox(QStringLiteral("Оставлять перечисленные цвета"), this), "CheckBox1");
    keepColours_->setChecked(true);
    QStringList colours;
    // Each entry is a null-terminated UTF-16 literal, read whole by QString::fromUtf16.
    for (const char16_t* word : kColourWords)
        colours << QString::fromUtf16(word);
    colours_ = named(new QPlainTextEdit(colours.join(u'\n'), this), "Memo1");
    keepWords_ = named(new QCheckBox(QStringLiteral("Оставлять перечисленные слова"), this), "CheckBox2");
    keepWords_->setChecked(true);
    words_ = named(new QPlainTextEdit(this), "Memo2");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(keepColours_);
    layout->addWidget(colours_, 1);
    layout->addWidget(keepWords_);
    layout->addWidget(words_, 1);

    // Escape closes the window, under the name F53Close.
    closeOnEscape(this, "F53Close");

    bindCheck(QStringLiteral("F53_CHCK1"), keepColours_);
    bindCheck(QStringLiteral("F53_CHCK2"), keepWords_);
    bindPlainText(QStringLiteral("F53_MEMO1"), colours_);
    bindPlainText(QStringLiteral("F53_MEMO2"), words_);
}

// Built anew on each call from the widgets' current state. An unchecked box still passes its text,
// together with false.
QSet<QString> NearDupKeepListWindow::keepList() const
{
    return BuildStopWordsSL(keepColours_->isChecked(), colours_->toPlainText(), keepWords_->isChecked(),
                            words_->toPlainText());
}

}  // namespace korvel
