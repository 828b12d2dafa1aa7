/*
 * Each function only shows its fixed text through the current host.
 */
#include "workbook/maker_site.h"

#include "workbook/host.h"

namespace korvel {

void sayNoHelpPages()
{
    host().message(kNoHelpPages);
}

void sayNoMakerSite()
{
    host().message(kNoMakerSite);
}

}  // namespace korvel
