/*
 * Holds the tag lists that fix the order of items in the project file and in the options file.
 * Each list is built once, as a function-local static QStringList, and handed out by const
 * reference, so every caller sees the same object for the rest of the program. The two project
 * lists name the same tags: one gives the order they are written in, the other the order they are
 * applied in. The options file has a list of its own, and none of its tags occurs in either
 * project list.
 */
#include "storage/settings_tags.h"

namespace korvel {

// The order in which the project file's items are written.
const QStringList& projectSaveOrder()
{
    // Each u"..."_qs entry is a Qt 6 QString literal. The list itself is put together on the first
    // call only, and C++ makes that initialization happen once even when several threads make the
    // first call at the same moment.
    static const QStringList order = {
        u"F12_SPIN1"_qs, u"F12_SPIN2"_qs, u"F12_SPIN3"_qs, u"F12_SPIN4"_qs, u"F12_SPIN5"_qs, u"F12_SPIN6"_qs,
        u"F12_SPIN7"_qs, u"F12_SPIN8"_qs, u"F12_SPIN9"_qs, u"F12_SPIN10"_qs, u"F65_SPIN1"_qs, u"F65_SPIN2"_qs,
        u"F44_SPIN1"_qs, u"F44_SPIN2"_qs, u"F44_SPIN3"_qs, u"F11_SPIN16"_qs, u"F26_SPIN19"_qs, u"F26_SPIN20"_qs,
        u"F26_RB7"_qs, u"F65_RB1"_qs, u"F65_RB3"_qs, u"F11_RB2"_qs, u"F26_RB21"_qs, u"F26_CHCK1"_qs,
        u"F26_CHCK2"_qs, u"F26_CHCK22"_qs, u"F26_CHCK29"_qs, u"CHECKEDCSVFILESLIST"_qs, u"F35_LB1"_qs,
        u"F50_LB3"_qs, u"F50_LB4"_qs, u"F50_LB3_II"_qs, u"F50_LB4_II"_qs, u"F50_LB1SORTTYPE"_qs,
        u"F50_LB2SORTTYPE"_qs, u"F35_SYNEDIT1"_qs, u"F46_SYNEDIT1"_qs, u"F11_M4"_qs, u"F63_SYNEDIT1"_qs,
        u"F63_SYNEDIT2"_qs, u"F22_SPIN36"_qs, u"F22_EDIT1"_qs, u"F22_EDIT2"_qs, u"F47_M1"_qs, u"F47_M2"_qs,
        u"F47_RB1"_qs, u"F47_RB4"_qs, u"F47_SPIN1"_qs, u"F12_RB35"_qs, u"F43_RB1"_qs, u"F43_RB3"_qs,
        u"F12_RB37"_qs, u"F12_RB1"_qs, u"F12_RB3"_qs, u"F12_RB5"_qs, u"F12_MEMO2"_qs, u"F12_MEMO9"_qs,
        u"F12_MEMO1"_qs, u"F12_MEMO3"_qs, u"F12_MEMO4"_qs, u"F12_CHCK3"_qs, u"F12_CHCK40"_qs, u"F12_CHCK1"_qs,
        u"F12_CHCK2"_qs, u"F12_CHCK4"_qs, u"F52_CHCK1"_qs, u"F53_CHCK1"_qs, u"F53_CHCK2"_qs, u"F53_MEMO1"_qs,
        u"F53_MEMO2"_qs, u"F2_LB1"_qs, u"F2_EDIT1"_qs, u"F3_EDIT1"_qs, u"F3_EDIT2"_qs, u"F3_EDIT3"_qs,
        u"F3_EDIT4"_qs, u"F41_M1"_qs, u"F41_E1"_qs, u"F3_CB1"_qs, u"F3_CB2"_qs, u"F3_RB1"_qs, u"F41_RB1"_qs,
        u"F3_RB4"_qs, u"F9_LB1"_qs, u"F9_EDIT1"_qs, u"F9_EDIT2"_qs, u"F9_RB1"_qs, u"F10_EDIT1"_qs,
        u"F10_SPIN1"_qs, u"F10_SPIN2"_qs, u"F11_EDIT1"_qs, u"F11_EDIT2"_qs, u"F11_EDIT3"_qs, u"F11_EDIT4"_qs,
        u"F11_EDIT5"_qs, u"F11_EDIT11"_qs, u"F11_EDIT12"_qs, u"F11_EDIT14"_qs, u"F45_EDIT1"_qs, u"F11_SPIN1"_qs,
        u"F11_SPIN2"_qs, u"F11_SPIN3"_qs, u"F41_SPIN1"_qs, u"F41_SPIN2"_qs, u"F41_SPIN3"_qs, u"F41_SPIN4"_qs,
        u"F11_CHCK1"_qs, u"F11_CHCK2"_qs, u"F11_CHCK3"_qs, u"F11_CHCK4"_qs, u"F11_CHCK5"_qs, u"F41_CB1"_qs,
        u"F41_CB2"_qs, u"F41_CB3"_qs, u"F11_CB9"_qs, u"F11_CHCK10"_qs, u"F11_CB11"_qs, u"F11_SE1"_qs,
        u"F51_SE1"_qs, u"F17_SPIN37"_qs, u"F17_SPIN38"_qs, u"F17_SPIN39"_qs, u"F17_SPIN41"_qs, u"F17_SPIN50"_qs,
        u"F17_SPIN44"_qs, u"F17_SPIN49"_qs, u"F17_EDIT26"_qs, u"F17_EDIT27"_qs, u"F17_EDIT49"_qs,
        u"F17_EDIT28"_qs, u"F17_EDIT35"_qs, u"F17_EDIT53"_qs, u"F17_CHCK21"_qs, u"F17_CHCK36"_qs,
        u"F17_CHCK38"_qs, u"F17_CHCK14"_qs, u"F17_TB40"_qs, u"F18_CHCK37"_qs, u"F18_EDIT44"_qs, u"F18_EDIT46"_qs,
        u"F18_EDIT50"_qs, u"F18_EDIT51"_qs, u"F19_CHCK23"_qs, u"F19_CHCK24"_qs, u"F19_CHCK25"_qs,
        u"F19_CHCK26"_qs, u"F19_CHCK27"_qs, u"F19_RB27"_qs, u"F19_SPIN58"_qs, u"F19_SPIN59"_qs,
        u"F19_TRACKBAR1"_qs, u"F11_EDIT8"_qs, u"F11_EDIT7"_qs, u"F11_SPIN5"_qs, u"F11_CHCK7"_qs, u"F11_EDIT6"_qs,
        u"F11_SPIN4"_qs, u"F11_SPIN6"_qs, u"F11_SPIN7"_qs, u"F11_EDIT9"_qs, u"F11_CHCK6"_qs, u"F20_SPIN55"_qs,
        u"F20_SPIN56"_qs, u"F20_SPIN57"_qs, u"F20_CHCK28"_qs, u"F21_SPIN52"_qs, u"F21_EDIT47"_qs,
        u"F21_EDIT48"_qs, u"F21_LB2"_qs, u"F21_CHCK34"_qs, u"F21_CHCK32"_qs, u"F14_SE1"_qs, u"F45_SE1"_qs,
        u"F30_EDIT2"_qs, u"F30_EDIT3"_qs, u"F30_EDIT4"_qs, u"F30_EDIT5"_qs, u"F30_EDIT6"_qs, u"F30_EDIT7"_qs,
        u"F4_EDIT1"_qs, u"F4_EDIT2"_qs, u"F30_SPIN3"_qs, u"F30_SPIN4"_qs, u"F30_SPIN5"_qs, u"F30_SYNEDIT1"_qs,
        u"F30_SYNEDIT2"_qs, u"F30_RB1"_qs, u"F1_ACTIVETAB"_qs, u"F1_FILELIST"_qs,
    };
    // This is a reference to the static, not a copy. It stays valid until the program ends, and
    // the const keeps callers from reordering the list that every later save walks.
    return order;
}

// The order in which they are looked up and applied: lists before their selected index, the CSV options
// before the reopened tables, the active tab and the file list last.
const QStringList& projectLoadOrder()
{
    // This holds the save order's tags with some of them moved. F65_SPIN1 and F65_SPIN2 come
    // before the F12 spins, and F44_SPIN1 to F44_SPIN3 come after the F26 spins. F50_LB4_II
    // follows the two sort types, F11_M4 follows the F63 editors, and F22_EDIT2 follows the F47
    // group. F3_CB1 and F3_CB2 come before F3_EDIT4, and F14_SE1 and F45_SE1 move up among the F11
    // edits. The F11 checks, spins and combos are interleaved with the F41 ones in another way.
    // Moving a tag in this list changes which values are already applied when it is applied.
    static const QStringList order = {
        u"F65_SPIN1"_qs, u"F65_SPIN2"_qs, u"F12_SPIN1"_qs, u"F12_SPIN2"_qs, u"F12_SPIN3"_qs, u"F12_SPIN4"_qs,
        u"F12_SPIN5"_qs, u"F12_SPIN6"_qs, u"F12_SPIN7"_qs, u"F12_SPIN8"_qs, u"F12_SPIN9"_qs, u"F12_SPIN10"_qs,
        u"F11_SPIN16"_qs, u"F26_SPIN19"_qs, u"F26_SPIN20"_qs, u"F44_SPIN1"_qs, u"F44_SPIN2"_qs, u"F44_SPIN3"_qs,
        u"F26_RB7"_qs, u"F65_RB1"_qs, u"F65_RB3"_qs, u"F11_RB2"_qs, u"F26_RB21"_qs, u"F26_CHCK1"_qs,
        u"F26_CHCK2"_qs, u"F26_CHCK22"_qs, u"F26_CHCK29"_qs, u"CHECKEDCSVFILESLIST"_qs, u"F35_LB1"_qs,
        u"F50_LB3"_qs, u"F50_LB4"_qs, u"F50_LB3_II"_qs, u"F50_LB1SORTTYPE"_qs, u"F50_LB2SORTTYPE"_qs,
        u"F50_LB4_II"_qs, u"F35_SYNEDIT1"_qs, u"F46_SYNEDIT1"_qs, u"F63_SYNEDIT1"_qs, u"F63_SYNEDIT2"_qs,
        u"F11_M4"_qs, u"F22_SPIN36"_qs, u"F22_EDIT1"_qs, u"F47_M1"_qs, u"F47_M2"_qs, u"F47_RB1"_qs,
        u"F47_RB4"_qs, u"F47_SPIN1"_qs, u"F22_EDIT2"_qs, u"F12_RB35"_qs, u"F43_RB1"_qs, u"F43_RB3"_qs,
        u"F12_RB37"_qs, u"F12_RB1"_qs, u"F12_RB3"_qs, u"F12_RB5"_qs, u"F12_MEMO2"_qs, u"F12_MEMO9"_qs,
        u"F12_MEMO1"_qs, u"F12_MEMO3"_qs, u"F12_MEMO4"_qs, u"F12_CHCK3"_qs, u"F12_CHCK40"_qs, u"F12_CHCK1"_qs,
        u"F12_CHCK2"_qs, u"F12_CHCK4"_qs, u"F52_CHCK1"_qs, u"F53_CHCK1"_qs, u"F53_CHCK2"_qs, u"F53_MEMO1"_qs,
        u"F53_MEMO2"_qs, u"F2_LB1"_qs, u"F2_EDIT1"_qs, u"F3_EDIT1"_qs, u"F3_EDIT2"_qs, u"F3_EDIT3"_qs,
        u"F3_CB1"_qs, u"F3_CB2"_qs, u"F3_EDIT4"_qs, u"F41_M1"_qs, u"F41_E1"_qs, u"F3_RB1"_qs, u"F41_RB1"_qs,
        u"F3_RB4"_qs, u"F9_LB1"_qs, u"F9_EDIT1"_qs, u"F9_EDIT2"_qs, u"F9_RB1"_qs, u"F10_EDIT1"_qs,
        u"F10_SPIN1"_qs, u"F10_SPIN2"_qs, u"F14_SE1"_qs, u"F11_EDIT1"_qs, u"F45_SE1"_qs, u"F45_EDIT1"_qs,
        u"F11_EDIT2"_qs, u"F11_EDIT3"_qs, u"F11_EDIT4"_qs, u"F11_EDIT5"_qs, u"F11_EDIT11"_qs, u"F11_EDIT12"_qs,
        u"F11_EDIT14"_qs, u"F11_CHCK1"_qs, u"F11_CHCK10"_qs, u"F41_CB1"_qs, u"F41_CB2"_qs, u"F41_CB3"_qs,
        u"F11_CHCK2"_qs, u"F11_CHCK3"_qs, u"F11_CHCK4"_qs, u"F11_CHCK5"_qs, u"F11_SPIN1"_qs, u"F41_SPIN1"_qs,
        u"F41_SPIN2"_qs, u"F41_SPIN3"_qs, u"F41_SPIN4"_qs, u"F11_SPIN2"_qs, u"F11_CB11"_qs, u"F11_CB9"_qs,
        u"F11_SE1"_qs, u"F51_SE1"_qs, u"F11_SPIN3"_qs, u"F17_SPIN37"_qs, u"F17_SPIN38"_qs, u"F17_SPIN39"_qs,
        u"F17_SPIN41"_qs, u"F17_SPIN50"_qs, u"F17_SPIN44"_qs, u"F17_SPIN49"_qs, u"F17_EDIT26"_qs,
        u"F17_EDIT27"_qs, u"F17_EDIT49"_qs, u"F17_EDIT28"_qs, u"F17_EDIT35"_qs, u"F17_EDIT53"_qs,
        u"F17_CHCK21"_qs, u"F17_CHCK36"_qs, u"F17_CHCK38"_qs, u"F17_CHCK14"_qs, u"F17_TB40"_qs, u"F18_CHCK37"_qs,
        u"F18_EDIT44"_qs, u"F18_EDIT46"_qs, u"F18_EDIT50"_qs, u"F18_EDIT51"_qs, u"F19_CHCK23"_qs,
        u"F19_CHCK24"_qs, u"F19_CHCK25"_qs, u"F19_CHCK26"_qs, u"F19_CHCK27"_qs, u"F19_RB27"_qs, u"F19_SPIN58"_qs,
        u"F19_SPIN59"_qs, u"F19_TRACKBAR1"_qs, u"F11_EDIT8"_qs, u"F11_EDIT7"_qs, u"F11_SPIN5"_qs,
        u"F11_CHCK7"_qs, u"F11_EDIT6"_qs, u"F11_SPIN4"_qs, u"F11_SPIN6"_qs, u"F11_SPIN7"_qs, u"F11_EDIT9"_qs,
        u"F11_CHCK6"_qs, u"F20_SPIN55"_qs, u"F20_SPIN56"_qs, u"F20_SPIN57"_qs, u"F20_CHCK28"_qs,
        u"F21_SPIN52"_qs, u"F21_EDIT47"_qs, u"F21_EDIT48"_qs, u"F21_LB2"_qs, u"F21_CHCK34"_qs, u"F21_CHCK32"_qs,
        u"F30_EDIT2"_qs, u"F30_EDIT3"_qs, u"F30_EDIT4"_qs, u"F30_EDIT5"_qs, u"F30_EDIT6"_qs, u"F30_EDIT7"_qs,
        u"F4_EDIT1"_qs, u"F4_EDIT2"_qs, u"F30_SPIN3"_qs, u"F30_SPIN4"_qs, u"F30_SPIN5"_qs, u"F30_SYNEDIT1"_qs,
        u"F30_SYNEDIT2"_qs, u"F30_RB1"_qs, u"F1_ACTIVETAB"_qs, u"F1_FILELIST"_qs,
    };
    // The same static object is returned on every call, as with the save order.
    return order;
}

// This is the options file's own order of thirteen tags. None of them is in the project lists, so
// walking a project list never reaches these settings.
const QStringList& optionsOrder()
{
    static const QStringList order = {
        u"F30_SE1"_qs, u"F30_SE2"_qs, u"F30_E1"_qs, u"F34_SE1"_qs, u"F28_RB1"_qs, u"F28_SE3"_qs, u"F28_TB1"_qs,
        u"F28_TB2"_qs, u"F28_TB3"_qs, u"F28_SE4"_qs, u"F28_E2"_qs, u"F37_E1"_qs, u"F37_E22"_qs,
    };
    // Returned by const reference, the same list on each call.
    return order;
}

}  // namespace korvel
