/*
 * Checks every stored setting of the assembled main window against the table kTags. Each tag must
 * be bound with its kind to the named control of its own window, and every value must round-trip
 * through the project and options files. Project items must be applied in kLoadOrder, and controls
 * must start at their design values. Stored values a control cannot take must be handled as
 * listed, and the reset command must set its list and nothing else. Program builds MainWindow with
 * its ProgramSession and reads and sets the widgets directly, going through a binding only for
 * tags with no control, so each check sees what the user would see. SettingsTable gives every test
 * a fresh Program and clears the program-wide list of marked files at teardown.
 */
#include "filetools/checked_csv_files.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_session.h"
#include "storage/project_file.h"
#include "storage/settings_registry.h"
#include "storage/settings_tags.h"
#include "workbook/paths.h"
#include "workbook/text_helpers.h"

#include "support/user_input.h"
#include "support/recording_host.h"
#include "support/temp_config.h"

#include "support/printers.h"
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <Qsci/qsciscintilla.h>

#include <memory>

using namespace korvel;

namespace {

using enum SettingKind;

// Every settings item of the project file and of the options file: the window, the control (a radio
// group's buttons numbered 1..n in this order; none for a global) and the value form.
struct Tag {
    // The item name used in both files and in the registry.
    const char* tag;
    // The object name of the window that holds the control; form() must find exactly one widget
    // with this name.
    const char* form;
    // The control's object name. For a radio group it is the buttons' names joined by commas, and
    // it is empty for a value the program holds without a control.
    const char* controls;
    // The kind the binding must report; shown, set and otherValue also choose their handling by
    // it.
    SettingKind kind;
};

// EveryTagNamesItsWindowsControlAndIsBoundWithItsKind expects this table to hold exactly the
// project's tags, less F1_ACTIVETAB and F1_FILELIST, plus the options file's tags. Some names do
// not match their control: F12_SPIN1, F12_SPIN3 and the other odd F12 spin tags name edit fields
// and are Text. F50_LB3 and F50_LB3_II share ListBox3, the second being its selected row.
const Tag kTags[] = {
    {"F2_LB1", "Form2", "ListBox1", List},
    {"F2_EDIT1", "Form2", "Edit1", Text},
    {"F3_EDIT1", "Form3", "Edit1", Text},
    {"F3_EDIT2", "Form3", "Edit2", Text},
    {"F3_EDIT3", "Form3", "Edit3", Text},
    {"F3_EDIT4", "Form3", "Edit4", Text},
    {"F3_CB1", "Form3", "CheckBox1", Flag},
    {"F3_CB2", "Form3", "CheckBox2", Flag},
    {"F3_RB1", "Form3", "RadioButton1,RadioButton2,RadioButton3", Radio},
    {"F3_RB4", "Form3", "RadioButton4,RadioButton5,RadioButton6", Radio},
    {"F4_EDIT1", "Form4", "Edit1", Text},
    {"F4_EDIT2", "Form4", "Edit2", Text},
    {"F9_LB1", "Form9", "ListBox1", List},
    {"F9_EDIT1", "Form9", "Edit1", Text},
    {"F9_EDIT2", "Form9", "Edit2", Text},
    {"F9_RB1", "Form9", "RadioButton1,RadioButton2", Radio},
    {"F10_EDIT1", "Form10", "Edit1", Text},
    {"F10_SPIN1", "Form10", "SpinEdit1", Integer},
    {"F10_SPIN2", "Form10", "SpinEdit2", Integer},
    {"F11_SPIN16", "Form11", "SpinEdit16", Integer},
    {"F11_RB2", "Form11", "RadioButton2,RadioButton3,RadioButton4", Radio},
    {"F11_M4", "Form11", "Memo4", Text},
    {"F11_EDIT1", "Form11", "Edit1", Text},
    {"F11_EDIT2", "Form11", "Edit2", Text},
    {"F11_EDIT3", "Form11", "Edit3", Text},
    {"F11_EDIT4", "Form11", "Edit4", Text},
    {"F11_EDIT5", "Form11", "Edit5", Text},
    {"F11_EDIT11", "Form11", "Edit11", Text},
    {"F11_EDIT12", "Form11", "Edit12", Text},
    {"F11_EDIT14", "Form11", "Edit14", Text},
    {"F11_SPIN1", "Form11", "SpinEdit1", Integer},
    {"F11_SPIN2", "Form11", "SpinEdit2", Integer},
    {"F11_SPIN3", "Form11", "SpinEdit3", Integer},
    {"F11_CHCK1", "Form11", "CheckBox1", Flag},
    {"F11_CHCK2", "Form11", "CheckBox2", Flag},
    {"F11_CHCK3", "Form11", "CheckBox3", Flag},
    {"F11_CHCK4", "Form11", "CheckBox4", Flag},
    {"F11_CHCK5", "Form11", "CheckBox5", Flag},
    {"F11_CB9", "Form11", "CheckBox9", Flag},
    {"F11_CHCK10", "Form11", "CheckBox10", Flag},
    {"F11_CB11", "Form11", "CheckBox11", Flag},
    {"F11_SE1", "Form11", "SynEdit1", Text},
    {"F11_EDIT8", "Form11", "Edit8", Text},
    {"F11_EDIT7", "Form11", "Edit7", Text},
    {"F11_SPIN5", "Form11", "SpinEdit5", Integer},
    {"F11_CHCK7", "Form11", "CheckBox7", Flag},
    {"F11_EDIT6", "Form11", "Edit6", Text},
    {"F11_SPIN4", "Form11", "SpinEdit4", Integer},
    {"F11_SPIN6", "Form11", "SpinEdit6", Integer},
    {"F11_SPIN7", "Form11", "SpinEdit7", Integer},
    {"F11_EDIT9", "Form11", "Edit9", Text},
    {"F11_CHCK6", "Form11", "CheckBox6", Flag},
    {"F12_SPIN1", "Form12", "Edit1", Text},
    {"F12_SPIN2", "Form12", "SpinEdit2", Integer},
    {"F12_SPIN3", "Form12", "Edit2", Text},
    {"F12_SPIN4", "Form12", "SpinEdit4", Integer},
    {"F12_SPIN5", "Form12", "Edit3", Text},
    {"F12_SPIN6", "Form12", "SpinEdit6", Integer},
    {"F12_SPIN7", "Form12", "Edit4", Text},
    {"F12_SPIN8", "Form12", "SpinEdit8", Integer},
    {"F12_SPIN9", "Form12", "Edit5", Text},
    {"F12_SPIN10", "Form12", "SpinEdit10", Integer},
    {"F12_RB35", "Form12", "RadioButton35,RadioButton36", Radio},
    {"F12_RB37", "Form12", "RadioButton37,RadioButton38", Radio},
    {"F12_RB1", "Form12", "RadioButton1,RadioButton2", Radio},
    {"F12_RB3", "Form12", "RadioButton3,RadioButton4", Radio},
    {"F12_RB5", "Form12", "RadioButton5,RadioButton6", Radio},
    {"F12_MEMO2", "Form12", "Memo2", Text},
    {"F12_MEMO9", "Form12", "Memo9", Text},
    {"F12_MEMO1", "Form12", "Memo1", Text},
    {"F12_MEMO3", "Form12", "Memo3", Text},
    {"F12_MEMO4", "Form12", "Memo4", Text},
    {"F12_CHCK3", "Form12", "CheckBox3", Flag},
    {"F12_CHCK40", "Form12", "CheckBox40", Flag},
    {"F12_CHCK1", "Form12", "CheckBox1", Flag},
    {"F12_CHCK2", "Form12", "CheckBox2", Flag},
    {"F12_CHCK4", "Form12", "CheckBox4", Flag},
    {"F14_SE1", "Form14", "SynEdit1", Text},
    {"F17_SPIN37", "Form17", "SpinEdit37", Integer},
    {"F17_SPIN38", "Form17", "SpinEdit38", Integer},
    {"F17_SPIN39", "Form17", "SpinEdit39", Integer},
    {"F17_SPIN41", "Form17", "SpinEdit41", Integer},
    {"F17_SPIN50", "Form17", "SpinEdit50", Integer},
    {"F17_SPIN44", "Form17", "SpinEdit44", Integer},
    {"F17_SPIN49", "Form17", "SpinEdit49", Integer},
    {"F17_EDIT26", "Form17", "Edit26", Text},
    {"F17_EDIT27", "Form17", "Edit27", Text},
    {"F17_EDIT49", "Form17", "Edit49", Text},
    {"F17_EDIT28", "Form17", "Edit28", Text},
    {"F17_EDIT35", "Form17", "Edit35", Text},
    {"F17_EDIT53", "Form17", "Edit53", Text},
    {"F17_CHCK21", "Form17", "CheckBox21", Flag},
    {"F17_CHCK36", "Form17", "CheckBox36", Flag},
    {"F17_CHCK38", "Form17", "CheckBox38", Flag},
    {"F17_CHCK14", "Form17", "CheckBox14", Flag},
    {"F17_TB40", "Form17", "ToolButton40", Flag},
    {"F18_CHCK37", "Form18", "CheckBox37", Flag},
    {"F18_EDIT44", "Form18", "Edit44", Text},
    {"F18_EDIT46", "Form18", "Edit46", Text},
    {"F18_EDIT50", "Form18", "Edit50", Text},
    {"F18_EDIT51", "Form18", "Edit51", Text},
    {"F19_CHCK23", "Form19", "CheckBox23", Flag},
    {"F19_CHCK24", "Form19", "CheckBox24", Flag},
    {"F19_CHCK25", "Form19", "CheckBox25", Flag},
    {"F19_CHCK26", "Form19", "CheckBox26", Flag},
    {"F19_CHCK27", "Form19", "CheckBox27", Flag},
    {"F19_RB27", "Form19", "RadioButton27,RadioButton28,RadioButton29,RadioButton30", Radio},
    {"F19_SPIN58", "Form19", "SpinEdit58", Integer},
    {"F19_SPIN59", "Form19", "SpinEdit59", Integer},
    {"F19_TRACKBAR1", "Form19", "TrackBar1", Integer},
    {"F20_SPIN55", "Form20", "SpinEdit55", Integer},
    {"F20_SPIN56", "Form20", "SpinEdit56", Integer},
    {"F20_SPIN57", "Form20", "SpinEdit57", Integer},
    {"F20_CHCK28", "Form20", "CheckBox28", Flag},
    {"F21_SPIN52", "Form21", "SpinEdit52", Integer},
    {"F21_EDIT47", "Form21", "Edit47", Text},
    {"F21_EDIT48", "Form21", "Edit48", Text},
    {"F21_LB2", "Form21", "ListBox2", List},
    {"F21_CHCK34", "Form21", "CheckBox34", Flag},
    {"F21_CHCK32", "Form21", "CheckBox32", Flag},
    {"F22_SPIN36", "Form22", "SpinEdit36", Integer},
    {"F22_EDIT1", "Form22", "Edit1", Text},
    {"F22_EDIT2", "Form22", "Edit2", Text},
    {"F26_SPIN19", "Form26", "SpinEdit19", Integer},
    {"F26_SPIN20", "Form26", "SpinEdit20", Integer},
    {"F26_RB7", "Form26", "RadioButton7,RadioButton8,RadioButton9,RadioButton31", Radio},
    {"F26_RB21", "Form26", "RadioButton21,RadioButton22", Radio},
    {"F26_CHCK1", "Form26", "CheckBox1", Flag},
    {"F26_CHCK2", "Form26", "CheckBox2", Flag},
    {"F26_CHCK22", "Form26", "CheckBox22", Flag},
    {"F26_CHCK29", "Form26", "CheckBox29", Flag},
    {"F30_EDIT2", "Form30", "Edit2", Text},
    {"F30_EDIT3", "Form30", "Edit3", Text},
    {"F30_EDIT4", "Form30", "Edit4", Text},
    {"F30_EDIT5", "Form30", "Edit5", Text},
    {"F30_EDIT6", "Form30", "Edit6", Text},
    {"F30_EDIT7", "Form30", "Edit7", Text},
    {"F30_SPIN3", "Form30", "SpinEdit3", Integer},
    {"F30_SPIN4", "Form30", "SpinEdit4", Integer},
    {"F30_SPIN5", "Form30", "SpinEdit5", Integer},
    {"F30_SYNEDIT1", "Form30", "SynEdit1", Text},
    {"F30_SYNEDIT2", "Form30", "SynEdit2", Text},
    {"F30_RB1", "Form30",
     "RadioButton1,RadioButton2,RadioButton3,RadioButton4,RadioButton5,RadioButton6,RadioButton7", Radio},
    {"F35_LB1", "Form35", "ListBox1", List},
    {"F35_SYNEDIT1", "Form35", "SynEdit1", Text},
    {"F41_M1", "Form41", "Memo1", Text},
    {"F41_E1", "Form41", "Edit1", Text},
    {"F41_RB1", "Form41", "RadioButton1,RadioButton2", Radio},
    {"F41_SPIN1", "Form41", "SpinEdit1", Integer},
    {"F41_SPIN2", "Form41", "SpinEdit2", Integer},
    {"F41_SPIN3", "Form41", "SpinEdit3", Integer},
    {"F41_SPIN4", "Form41", "SpinEdit4", Integer},
    {"F41_CB1", "Form41", "CheckBox1", Flag},
    {"F41_CB2", "Form41", "CheckBox2", Flag},
    {"F41_CB3", "Form41", "CheckBox3", Flag},
    {"F43_RB1", "Form43", "RadioButton1,RadioButton2,RadioButton5", Radio},
    {"F43_RB3", "Form43", "RadioButton3,RadioButton4", Radio},
    {"F44_SPIN1", "Form44", "SpinEdit1", Integer},
    {"F44_SPIN2", "Form44", "SpinEdit2", Integer},
    {"F44_SPIN3", "Form44", "SpinEdit3", Integer},
    {"F45_EDIT1", "Form45", "Edit1", Text},
    {"F45_SE1", "Form45", "SynEdit1", Text},
    {"F46_SYNEDIT1", "Form46", "SynEdit1", Text},
    {"F47_M1", "Form47", "Memo1", Text},
    {"F47_M2", "Form47", "Memo2", Text},
    {"F47_RB1", "Form47", "RadioButton1,RadioButton2,RadioButton3", Radio},
    {"F47_RB4", "Form47", "RadioButton4,RadioButton5,RadioButton6", Radio},
    {"F47_SPIN1", "Form47", "SpinEdit1", Integer},
    {"CHECKEDCSVFILESLIST", "Form50", "", List},
    {"F50_LB3", "Form50", "ListBox3", List},
    {"F50_LB4", "Form50", "ListBox4", List},
    {"F50_LB3_II", "Form50", "ListBox3", Integer},
    {"F50_LB4_II", "Form50", "ListBox4", Integer},
    {"F50_LB1SORTTYPE", "Form50", "", Integer},
    {"F50_LB2SORTTYPE", "Form50", "", Integer},
    {"F51_SE1", "Form51", "SynEdit1", Text},
    {"F52_CHCK1", "Form52", "CheckBox1", Flag},
    {"F53_CHCK1", "Form53", "CheckBox1", Flag},
    {"F53_CHCK2", "Form53", "CheckBox2", Flag},
    {"F53_MEMO1", "Form53", "Memo1", Text},
    {"F53_MEMO2", "Form53", "Memo2", Text},
    {"F63_SYNEDIT1", "Form63", "SynEdit1", Text},
    {"F63_SYNEDIT2", "Form63", "SynEdit2", Text},
    {"F65_SPIN1", "Form65", "SpinEdit1", Integer},
    {"F65_SPIN2", "Form65", "SpinEdit2", Integer},
    {"F65_RB1", "Form65", "RadioButton1,RadioButton2", Radio},
    {"F65_RB3", "Form65", "RadioButton3,RadioButton4", Radio},
    {"F30_SE1", "Form30", "SpinEdit1", Integer},
    {"F30_SE2", "Form30", "SpinEdit2", Integer},
    {"F30_E1", "Form30", "Edit1", Text},
    {"F34_SE1", "Form34", "SynEdit1", Text},
    {"F28_RB1", "Form28", "RadioButton1,RadioButton2", Radio},
    {"F28_SE3", "Form28", "SpinEdit3", Integer},
    {"F28_TB1", "Form28", "ToolButton1", Flag},
    {"F28_TB2", "Form28", "ToolButton2", Flag},
    {"F28_TB3", "Form28", "ToolButton3", Flag},
    {"F28_SE4", "Form28", "SpinEdit4", Integer},
    {"F28_E2", "Form28", "Edit2", Text},
    {"F37_E1", "Form37", "Edit1", Text},
    {"F37_E22", "Form37", "Edit22", Text},
};

// The project file's items in the order they are written, and in the order they are read and applied.
const char* const kSaveOrder[] = {
    "F12_SPIN1", "F12_SPIN2", "F12_SPIN3", "F12_SPIN4", "F12_SPIN5", "F12_SPIN6", "F12_SPIN7", "F12_SPIN8",
    "F12_SPIN9", "F12_SPIN10", "F65_SPIN1", "F65_SPIN2", "F44_SPIN1", "F44_SPIN2", "F44_SPIN3", "F11_SPIN16",
    "F26_SPIN19", "F26_SPIN20", "F26_RB7", "F65_RB1", "F65_RB3", "F11_RB2", "F26_RB21", "F26_CHCK1", "F26_CHCK2",
    "F26_CHCK22", "F26_CHCK29", "CHECKEDCSVFILESLIST", "F35_LB1", "F50_LB3", "F50_LB4", "F50_LB3_II", "F50_LB4_II",
    "F50_LB1SORTTYPE", "F50_LB2SORTTYPE", "F35_SYNEDIT1", "F46_SYNEDIT1", "F11_M4", "F63_SYNEDIT1", "F63_SYNEDIT2",
    "F22_SPIN36", "F22_EDIT1", "F22_EDIT2", "F47_M1", "F47_M2", "F47_RB1", "F47_RB4", "F47_SPIN1", "F12_RB35",
    "F43_RB1", "F43_RB3", "F12_RB37", "F12_RB1", "F12_RB3", "F12_RB5", "F12_MEMO2", "F12_MEMO9", "F12_MEMO1",
    "F12_MEMO3", "F12_MEMO4", "F12_CHCK3", "F12_CHCK40", "F12_CHCK1", "F12_CHCK2", "F12_CHCK4", "F52_CHCK1",
    "F53_CHCK1", "F53_CHCK2", "F53_MEMO1", "F53_MEMO2", "F2_LB1", "F2_EDIT1", "F3_EDIT1", "F3_EDIT2", "F3_EDIT3",
    "F3_EDIT4", "F41_M1", "F41_E1", "F3_CB1", "F3_CB2", "F3_RB1", "F41_RB1", "F3_RB4", "F9_LB1", "F9_EDIT1",
    "F9_EDIT2", "F9_RB1", "F10_EDIT1", "F10_SPIN1", "F10_SPIN2", "F11_EDIT1", "F11_EDIT2", "F11_EDIT3", "F11_EDIT4",
    "F11_EDIT5", "F11_EDIT11", "F11_EDIT12", "F11_EDIT14", "F45_EDIT1", "F11_SPIN1", "F11_SPIN2", "F11_SPIN3",
    "F41_SPIN1", "F41_SPIN2", "F41_SPIN3", "F41_SPIN4", "F11_CHCK1", "F11_CHCK2", "F11_CHCK3", "F11_CHCK4",
    "F11_CHCK5", "F41_CB1", "F41_CB2", "F41_CB3", "F11_CB9", "F11_CHCK10", "F11_CB11", "F11_SE1", "F51_SE1",
    "F17_SPIN37", "F17_SPIN38", "F17_SPIN39", "F17_SPIN41", "F17_SPIN50", "F17_SPIN44", "F17_SPIN49", "F17_EDIT26",
    "F17_EDIT27", "F17_EDIT49", "F17_EDIT28", "F17_EDIT35", "F17_EDIT53", "F17_CHCK21", "F17_CHCK36", "F17_CHCK38",
    "F17_CHCK14", "F17_TB40", "F18_CHCK37", "F18_EDIT44", "F18_EDIT46", "F18_EDIT50", "F18_EDIT51", "F19_CHCK23",
    "F19_CHCK24", "F19_CHCK25", "F19_CHCK26", "F19_CHCK27", "F19_RB27", "F19_SPIN58", "F19_SPIN59", "F19_TRACKBAR1",
    "F11_EDIT8", "F11_EDIT7", "F11_SPIN5", "F11_CHCK7", "F11_EDIT6", "F11_SPIN4", "F11_SPIN6", "F11_SPIN7",
    "F11_EDIT9", "F11_CHCK6", "F20_SPIN55", "F20_SPIN56", "F20_SPIN57", "F20_CHCK28", "F21_SPIN52", "F21_EDIT47",
    "F21_EDIT48", "F21_LB2", "F21_CHCK34", "F21_CHCK32", "F14_SE1", "F45_SE1", "F30_EDIT2", "F30_EDIT3",
    "F30_EDIT4", "F30_EDIT5", "F30_EDIT6", "F30_EDIT7", "F4_EDIT1", "F4_EDIT2", "F30_SPIN3", "F30_SPIN4",
    "F30_SPIN5", "F30_SYNEDIT1", "F30_SYNEDIT2", "F30_RB1", "F1_ACTIVETAB", "F1_FILELIST",
};

// Differs from the save order in several places: F65_SPIN1 and F65_SPIN2 come ahead of the F12
// spins, F50_LB4_II comes after both sort types, F3_CB1 and F3_CB2 come ahead of F3_EDIT4, and
// F14_SE1 moves up before the F11 edits. ItemsAreAppliedInTheLoadOrder expects the bindings to run
// in exactly this order, whatever order the file is in.
const char* const kLoadOrder[] = {
    "F65_SPIN1", "F65_SPIN2", "F12_SPIN1", "F12_SPIN2", "F12_SPIN3", "F12_SPIN4", "F12_SPIN5", "F12_SPIN6",
    "F12_SPIN7", "F12_SPIN8", "F12_SPIN9", "F12_SPIN10", "F11_SPIN16", "F26_SPIN19", "F26_SPIN20", "F44_SPIN1",
    "F44_SPIN2", "F44_SPIN3", "F26_RB7", "F65_RB1", "F65_RB3", "F11_RB2", "F26_RB21", "F26_CHCK1", "F26_CHCK2",
    "F26_CHCK22", "F26_CHCK29", "CHECKEDCSVFILESLIST", "F35_LB1", "F50_LB3", "F50_LB4", "F50_LB3_II",
    "F50_LB1SORTTYPE", "F50_LB2SORTTYPE", "F50_LB4_II", "F35_SYNEDIT1", "F46_SYNEDIT1", "F63_SYNEDIT1",
    "F63_SYNEDIT2", "F11_M4", "F22_SPIN36", "F22_EDIT1", "F47_M1", "F47_M2", "F47_RB1", "F47_RB4", "F47_SPIN1",
    "F22_EDIT2", "F12_RB35", "F43_RB1", "F43_RB3", "F12_RB37", "F12_RB1", "F12_RB3", "F12_RB5", "F12_MEMO2",
    "F12_MEMO9", "F12_MEMO1", "F12_MEMO3", "F12_MEMO4", "F12_CHCK3", "F12_CHCK40", "F12_CHCK1", "F12_CHCK2",
    "F12_CHCK4", "F52_CHCK1", "F53_CHCK1", "F53_CHCK2", "F53_MEMO1", "F53_MEMO2", "F2_LB1", "F2_EDIT1", "F3_EDIT1",
    "F3_EDIT2", "F3_EDIT3", "F3_CB1", "F3_CB2", "F3_EDIT4", "F41_M1", "F41_E1", "F3_RB1", "F41_RB1", "F3_RB4",
    "F9_LB1", "F9_EDIT1", "F9_EDIT2", "F9_RB1", "F10_EDIT1", "F10_SPIN1", "F10_SPIN2", "F14_SE1", "F11_EDIT1",
    "F45_SE1", "F45_EDIT1", "F11_EDIT2", "F11_EDIT3", "F11_EDIT4", "F11_EDIT5", "F11_EDIT11", "F11_EDIT12",
    "F11_EDIT14", "F11_CHCK1", "F11_CHCK10", "F41_CB1", "F41_CB2", "F41_CB3", "F11_CHCK2", "F11_CHCK3", "F11_CHCK4",
    "F11_CHCK5", "F11_SPIN1", "F41_SPIN1", "F41_SPIN2", "F41_SPIN3", "F41_SPIN4", "F11_SPIN2", "F11_CB11",
    "F11_CB9", "F11_SE1", "F51_SE1", "F11_SPIN3", "F17_SPIN37", "F17_SPIN38", "F17_SPIN39", "F17_SPIN41",
    "F17_SPIN50", "F17_SPIN44", "F17_SPIN49", "F17_EDIT26", "F17_EDIT27", "F17_EDIT49", "F17_EDIT28", "F17_EDIT35",
    "F17_EDIT53", "F17_CHCK21", "F17_CHCK36", "F17_CHCK38", "F17_CHCK14", "F17_TB40", "F18_CHCK37", "F18_EDIT44",
    "F18_EDIT46", "F18_EDIT50", "F18_EDIT51", "F19_CHCK23", "F19_CHCK24", "F19_CHCK25", "F19_CHCK26", "F19_CHCK27",
    "F19_RB27", "F19_SPIN58", "F19_SPIN59", "F19_TRACKBAR1", "F11_EDIT8", "F11_EDIT7", "F11_SPIN5", "F11_CHCK7",
    "F11_EDIT6", "F11_SPIN4", "F11_SPIN6", "F11_SPIN7", "F11_EDIT9", "F11_CHCK6", "F20_SPIN55", "F20_SPIN56",
    "F20_SPIN57", "F20_CHCK28", "F21_SPIN52", "F21_EDIT47", "F21_EDIT48", "F21_LB2", "F21_CHCK34", "F21_CHCK32",
    "F30_EDIT2", "F30_EDIT3", "F30_EDIT4", "F30_EDIT5", "F30_EDIT6", "F30_EDIT7", "F4_EDIT1", "F4_EDIT2",
    "F30_SPIN3", "F30_SPIN4", "F30_SPIN5", "F30_SYNEDIT1", "F30_SYNEDIT2", "F30_RB1", "F1_ACTIVETAB", "F1_FILELIST",
};

// The tags are ASCII, so the Latin-1 conversion keeps them as written.
QStringList tagList(const char* const* begin, const char* const* end)
{
    QStringList list;
    for (auto t = begin; t != end; ++t)
        list << QString::fromLatin1(*t);
    return list;
}
// Both copies are compared with the code's own orders in TheFilesUseTheseOrders; the other tests
// then rely on these lists to locate and order items.
QStringList saveOrder()
{
    return tagList(std::begin(kSaveOrder), std::end(kSaveOrder));
}
QStringList loadOrder()
{
    return tagList(std::begin(kLoadOrder), std::end(kLoadOrder));
}

// The design lists of the colour extraction ("Извлечение цвета") and of the colour words the
// near-duplicate finder keeps.
const char16_t* const kColourWords[] = {
    u"шимо светлый белый|шимо светлый/белый", u"ясень шимо светлый",
    u"слоновая кость белый|слоновая кость/белый", u"шимо темный белый|шимо темный/белый", u"слоновая кость",
    u"бодега светлый", u"венге белый|венге/белый", u"белый серый|белый/серый", u"венге бежевый|венге/бежевый",
    u"слон кость|слоновая кость", u"натуральный лак", u"белый зеленый", u"белый оранжевый", u"венге",
    u"касцина", u"графит", u"орех", u"клен", u"зеленый", u"зеленая", u"green", u"хаки", u"бирюзовый",
    u"бирюзовая", u"красный", u"красная", u"red", u"коралловый", u"синий", u"синяя", u"blue", u"голубой",
    u"голубая", u"оранжевый", u"оранжевая", u"orange", u"серый", u"серебристый", u"серая", u"серебристая",
    u"gray", u"антрацит", u"фиолетовый", u"фиолетовая", u"purple", u"белый", u"белая|белый", u"белое|белый",
    u"белые|белый", u"золотой", u"золотистый", u"желтый", u"желтая", u"золотистая", u"yellow|желтый",
    u"коричневый", u"шоколадный", u"коричневая", u"шоколадная", u"brown", u"розовый", u"розовая",
    u"пурпурный", u"пурпурная", u"лиловый", u"лиловая", u"pink|розовый", u"многоцветный", u"многоцветная",
    u"разноцветный", u"разноцветная", u"бежевый", u"бежевая", u"оливковый", u"оливковая", u"white|белый",
    u"черный", u"черная|черный", u"черное|черный", u"черные|черный", u"black|черный", u"grey|серый",
    u"темный", u"ivory", u"индиго", u"капучино", u"шоколад", u"натуральный",
};

// Kept as separate entries and joined by lines() into the text F53_MEMO1 must start with, just as
// kColourWords gives F11_M4's text.
const char16_t* const kKeptColourWords[] = {
    u"шимо", u"ясень", u"дуб", u"темный", u"слон", u"слоновая", u"бодега", u"светлый", u"венге", u"бежевый",
    u"кость", u"венге", u"касцина", u"графит", u"орех", u"клен", u"зеленый", u"зеленая", u"хаки",
    u"бирюзовый", u"бирюзовая", u"красный", u"красная", u"коралловый", u"синий", u"синяя", u"голубой",
    u"голубая", u"оранжевый", u"оранжевая", u"серый", u"серебристый", u"серая", u"серебристая", u"антрацит",
    u"фиолетовый", u"фиолетовая", u"белый", u"белая", u"белое", u"белые", u"золотой", u"золотистый",
    u"желтый", u"желтая", u"золотистая", u"коричневый", u"шоколадный", u"коричневая", u"шоколадная",
    u"розовый", u"розовая", u"пурпурный", u"пурпурная", u"лиловый", u"лиловая", u"многоцветный",
    u"многоцветная", u"разноцветный", u"разноцветная", u"бежевый", u"бежевая", u"оливковый", u"оливковая",
    u"черный", u"черная", u"черное", u"черные", u"темный", u"индиго", u"капучино", u"латте", u"шоколад",
    u"натуральный",
};

// Joins the entries with CRLF and adds no break after the last one, which is the form shown()
// gives a memo's text after crLf.
template <std::size_t N>
QString lines(const char16_t* const (&items)[N])
{
    QStringList list;
    for (const char16_t* item : items)
        list << QString::fromUtf16(item);
    return list.join(u"\r\n"_qs);
}

// The value each stored control starts with, in the stored form, as the windows' designs give it. Tags
// whose window gives no starting value (rule memos, case boxes, scripts, lists of files, the places of
// the file manager, the FTP password) are not here.
QList<std::pair<QString, QString>> designValues()
{
    // F17_EDIT27, F30_E1, F28_E2 and F37_E22 all start at this folder under contentDir().
    const QString images = contentDir() + u"Images/"_qs;
    // Every pair is checked through shown(), so a radio value is the 1-based number of the checked
    // button, a flag is "0" or "1", and an empty QString stands for an empty field.
    return {
        {u"F2_EDIT1"_qs, u"1-1"_qs},
        {u"F3_EDIT1"_qs, u";"_qs}, {u"F3_EDIT2"_qs, u"\""_qs}, {u"F3_EDIT3"_qs, u";"_qs}, {u"F3_EDIT4"_qs, u"\""_qs},
        {u"F3_CB1"_qs, u"0"_qs}, {u"F3_CB2"_qs, u"1"_qs}, {u"F3_RB1"_qs, u"3"_qs}, {u"F3_RB4"_qs, u"3"_qs},
        {u"F4_EDIT2"_qs, QString()},
        {u"F9_EDIT1"_qs, u";"_qs}, {u"F9_EDIT2"_qs, u"\""_qs}, {u"F9_RB1"_qs, u"2"_qs},
        {u"F10_EDIT1"_qs, QString()}, {u"F10_SPIN1"_qs, u"10000"_qs}, {u"F10_SPIN2"_qs, u"1"_qs},
        {u"F11_SPIN1"_qs, u"1"_qs}, {u"F11_SPIN2"_qs, u"2"_qs}, {u"F11_EDIT1"_qs, QString()}, {u"F11_EDIT2"_qs, QString()},
        {u"F11_CHCK1"_qs, u"0"_qs}, {u"F11_CHCK2"_qs, u"0"_qs}, {u"F11_CHCK3"_qs, u"0"_qs}, {u"F11_CHCK4"_qs, u"0"_qs},
        {u"F11_CHCK5"_qs, u"1"_qs}, {u"F11_EDIT11"_qs, u","_qs}, {u"F11_EDIT12"_qs, u","_qs},
        {u"F11_SPIN3"_qs, u"2"_qs}, {u"F11_EDIT3"_qs, QString()}, {u"F11_EDIT4"_qs, u","_qs}, {u"F11_EDIT5"_qs, u","_qs},
        {u"F11_EDIT14"_qs, QString()}, {u"F11_RB2"_qs, u"1"_qs}, {u"F11_CHCK10"_qs, u"0"_qs},
        {u"F11_EDIT8"_qs, QString()}, {u"F11_SPIN5"_qs, u"2"_qs}, {u"F11_EDIT7"_qs, u","_qs}, {u"F11_CHCK7"_qs, u"1"_qs},
        {u"F11_EDIT6"_qs, u","_qs}, {u"F11_SPIN4"_qs, u"1"_qs}, {u"F11_SPIN6"_qs, u"5"_qs}, {u"F11_SPIN7"_qs, u"1"_qs},
        {u"F11_EDIT9"_qs, u"[VALUE]"_qs}, {u"F11_CHCK6"_qs, u"1"_qs},
        {u"F11_SE1"_qs, u"{CELL(1)}"_qs}, {u"F11_CB9"_qs, u"0"_qs}, {u"F11_CB11"_qs, u"1"_qs},
        {u"F11_SPIN16"_qs, u"2"_qs}, {u"F11_M4"_qs, lines(kColourWords)},
        {u"F12_SPIN1"_qs, u"1"_qs}, {u"F12_SPIN2"_qs, u"2"_qs}, {u"F12_SPIN3"_qs, u"1"_qs}, {u"F12_SPIN4"_qs, u"2"_qs},
        {u"F12_SPIN5"_qs, u"1"_qs}, {u"F12_SPIN6"_qs, u"2"_qs}, {u"F12_SPIN7"_qs, u"1"_qs}, {u"F12_SPIN8"_qs, u"2"_qs},
        {u"F12_SPIN9"_qs, u"1"_qs}, {u"F12_SPIN10"_qs, u"2"_qs},
        {u"F12_RB35"_qs, u"1"_qs}, {u"F12_RB37"_qs, u"1"_qs}, {u"F12_RB1"_qs, u"1"_qs}, {u"F12_RB3"_qs, u"1"_qs},
        {u"F12_RB5"_qs, u"1"_qs},
        {u"F17_SPIN37"_qs, u"3"_qs}, {u"F17_SPIN38"_qs, u"2"_qs}, {u"F17_SPIN39"_qs, u"0"_qs}, {u"F17_SPIN41"_qs, u"100"_qs},
        {u"F17_SPIN50"_qs, u"0"_qs}, {u"F17_SPIN44"_qs, u"10"_qs}, {u"F17_SPIN49"_qs, u"0"_qs},
        {u"F17_EDIT26"_qs, u","_qs}, {u"F17_EDIT27"_qs, images}, {u"F17_EDIT49"_qs, QString()},
        {u"F17_EDIT28"_qs, u"images/"_qs}, {u"F17_EDIT35"_qs, u"-"_qs},
        {u"F17_EDIT53"_qs, contentDir() + u"downloaddata.txt"_qs}, {u"F17_CHCK21"_qs, u"0"_qs},
        {u"F17_CHCK36"_qs, u"0"_qs}, {u"F17_CHCK38"_qs, u"0"_qs}, {u"F17_CHCK14"_qs, u"1"_qs}, {u"F17_TB40"_qs, u"1"_qs},
        {u"F18_CHCK37"_qs, u"0"_qs}, {u"F18_EDIT44"_qs, QString()}, {u"F18_EDIT50"_qs, QString()},
        {u"F18_EDIT51"_qs, QString()},
        {u"F19_CHCK23"_qs, u"1"_qs}, {u"F19_CHCK24"_qs, u"1"_qs}, {u"F19_CHCK25"_qs, u"1"_qs},
        {u"F19_CHCK26"_qs, u"0"_qs}, {u"F19_CHCK27"_qs, u"0"_qs}, {u"F19_RB27"_qs, u"1"_qs},
        {u"F19_SPIN58"_qs, u"500"_qs}, {u"F19_SPIN59"_qs, u"500"_qs}, {u"F19_TRACKBAR1"_qs, u"75"_qs},
        {u"F20_SPIN55"_qs, u"1"_qs}, {u"F20_SPIN56"_qs, u"1"_qs}, {u"F20_SPIN57"_qs, u"0"_qs}, {u"F20_CHCK28"_qs, u"0"_qs},
        {u"F21_SPIN52"_qs, u"1"_qs}, {u"F21_EDIT47"_qs, u"1-1"_qs}, {u"F21_EDIT48"_qs, QString()},
        {u"F21_CHCK34"_qs, u"0"_qs}, {u"F21_CHCK32"_qs, u"0"_qs},
        {u"F22_SPIN36"_qs, u"2"_qs}, {u"F22_EDIT1"_qs, u"Имя характеристики"_qs},
        {u"F22_EDIT2"_qs, u"Значение характеристики"_qs},
        {u"F26_SPIN19"_qs, u"1"_qs}, {u"F26_SPIN20"_qs, u"2"_qs}, {u"F26_RB7"_qs, u"1"_qs}, {u"F26_RB21"_qs, u"1"_qs},
        {u"F26_CHCK1"_qs, u"0"_qs}, {u"F26_CHCK2"_qs, u"0"_qs}, {u"F26_CHCK22"_qs, u"0"_qs}, {u"F26_CHCK29"_qs, u"0"_qs},
        {u"F30_EDIT2"_qs, u","_qs}, {u"F30_EDIT3"_qs, u"[CELL]"_qs}, {u"F30_EDIT4"_qs, u"[CELL]"_qs},
        {u"F30_EDIT5"_qs, u"[CELL]"_qs}, {u"F30_EDIT6"_qs, u"[CELL]"_qs}, {u"F30_EDIT7"_qs, u"[CELL]"_qs},
        {u"F30_SPIN3"_qs, u"1"_qs}, {u"F30_SPIN4"_qs, u"2"_qs}, {u"F30_SPIN5"_qs, u"0"_qs},
        {u"F30_SYNEDIT1"_qs, QString()}, {u"F30_SYNEDIT2"_qs, QString()}, {u"F30_RB1"_qs, u"1"_qs},
        {u"F35_LB1"_qs, QString()}, {u"F35_SYNEDIT1"_qs, u"[SPLITCOLUMN]:1|,"_qs},
        {u"F41_M1"_qs, QString()}, {u"F41_E1"_qs, u","_qs}, {u"F41_RB1"_qs, u"1"_qs},
        {u"F41_SPIN1"_qs, u"1"_qs}, {u"F41_SPIN2"_qs, u"1"_qs}, {u"F41_SPIN3"_qs, u"1"_qs}, {u"F41_SPIN4"_qs, u"1"_qs},
        {u"F41_CB1"_qs, u"0"_qs}, {u"F41_CB2"_qs, u"0"_qs}, {u"F41_CB3"_qs, u"0"_qs},
        {u"F43_RB1"_qs, u"1"_qs}, {u"F43_RB3"_qs, u"1"_qs},
        {u"F44_SPIN1"_qs, u"2"_qs}, {u"F44_SPIN2"_qs, u"1"_qs}, {u"F44_SPIN3"_qs, u"0"_qs},
        {u"F45_EDIT1"_qs, u"{br}"_qs},
        {u"F47_M1"_qs, QString()}, {u"F47_M2"_qs, QString()}, {u"F47_RB1"_qs, u"3"_qs}, {u"F47_RB4"_qs, u"2"_qs},
        {u"F47_SPIN1"_qs, u"3"_qs},
        {u"CHECKEDCSVFILESLIST"_qs, QString()}, {u"F50_LB1SORTTYPE"_qs, u"1"_qs}, {u"F50_LB2SORTTYPE"_qs, u"1"_qs},
        {u"F52_CHCK1"_qs, u"0"_qs},
        {u"F53_CHCK1"_qs, u"1"_qs}, {u"F53_CHCK2"_qs, u"1"_qs}, {u"F53_MEMO1"_qs, lines(kKeptColourWords)},
        {u"F53_MEMO2"_qs, QString()},
        {u"F63_SYNEDIT1"_qs, u"тип питания|вид питания\r\nвес|масса|вес товара"_qs},
        {u"F63_SYNEDIT2"_qs, u"вт\r\nкг\r\nг\r\nграмм\r\ngb\r\nгб\r\nмб\r\nmb\r\nсм\r\nм\r\nс\r\nсек\r\nчасов\r\nминут"_qs},
        {u"F65_SPIN1"_qs, u"1"_qs}, {u"F65_SPIN2"_qs, u"1"_qs}, {u"F65_RB1"_qs, u"1"_qs}, {u"F65_RB3"_qs, u"1"_qs},
        {u"F30_SE1"_qs, u"700"_qs}, {u"F30_SE2"_qs, u"500"_qs}, {u"F30_E1"_qs, images},
        {u"F28_RB1"_qs, u"1"_qs}, {u"F28_SE3"_qs, u"3"_qs}, {u"F28_TB1"_qs, u"0"_qs}, {u"F28_TB2"_qs, u"0"_qs},
        {u"F28_TB3"_qs, u"1"_qs}, {u"F28_SE4"_qs, u"0"_qs}, {u"F28_E2"_qs, images},
        {u"F37_E1"_qs, QString()}, {u"F37_E22"_qs, images},
    };
}

// The main window as the program builds it, with every tool window and its bindings.
struct Program {
    // Constructed first, since members are initialized in declaration order and the session below
    // is given this window.
    MainWindow window{nullptr, false};
    // Created right after the window it is given.
    ProgramSession* session = new ProgramSession(window, QString());

    // Searches all descendants of the main window by object name and returns a widget only when
    // exactly one matches, so a window name used twice makes every lookup under it fail.
    QWidget* form(const char* name) const
    {
        const QList<QWidget*> found = window.findChildren<QWidget*>(QString::fromLatin1(name));
        return found.size() == 1 ? found.first() : nullptr;
    }
    // The control `name` of the window `formName`, not one of a window nested in it.
    template <class T>
    T* control(const char* formName, const QString& name) const
    {
        // A window is any widget named "Form" followed by digits. The loop walks up from each
        // candidate to its nearest such ancestor and keeps the candidate only when that ancestor
        // is f itself. An Edit1 of a Form12 placed inside Form11 is therefore skipped when
        // Form11's Edit1 is asked for.
        static const QRegularExpression windowName(u"^Form\\d+$"_qs);
        QWidget* f = form(formName);
        if (!f)
            return nullptr;
        for (T* c : f->findChildren<T*>(name)) {
            QWidget* w = c->parentWidget();
            while (w && !windowName.match(w->objectName()).hasMatch())
                w = w->parentWidget();
            if (w == f)
                return c;
        }
        return nullptr;
    }
    // One entry per name, in order, with nullptr for a button that is not found, so entry k-1
    // always belongs to stored value k.
    QList<QRadioButton*> buttons(const Tag& t) const
    {
        QList<QRadioButton*> list;
        for (const QString& name : QString::fromLatin1(t.controls).split(u','))
            list << control<QRadioButton>(t.form, name);
        return list;
    }
    QWidget* widget(const Tag& t) const { return control<QWidget>(t.form, QString::fromLatin1(t.controls)); }

    // The value the control shows, in the form the file stores it; read from the widget itself (a global
    // through its binding).
    QString shown(const Tag& t) const
    {
        // The 1-based position of the first checked button, for example "2" when the second button
        // is checked, and an empty string when none is, which matches the file having no item.
        if (t.kind == Radio) {
            const QList<QRadioButton*> list = buttons(t);
            for (int i = 0; i < list.size(); ++i)
                if (list[i] && list[i]->isChecked())
                    return QString::number(i + 1);
            return QString();
        }
        QWidget* w = widget(t);
        if (!*t.controls)
            return settingsRegistry().find(QString::fromLatin1(t.tag))->read().value_or(u"<none>"_qs);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        // Editors may hold bare LF or CR breaks, and crLf turns them into the stored CRLF form.
        if (auto* e = qobject_cast<QPlainTextEdit*>(w))
            return crLf(e->toPlainText());
        if (auto* e = qobject_cast<QsciScintilla*>(w))
            return crLf(e->text());
        // Spin boxes and sliders give their number; further down, a checkable button gives its
        // state through BooleanToString.
        if (auto* s = qobject_cast<QSpinBox*>(w))
            return QString::number(s->value());
        if (auto* s = qobject_cast<QAbstractSlider*>(w))
            return QString::number(s->value());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return BooleanToString(b->isChecked());
        if (auto* l = qobject_cast<QListWidget*>(w)) {
            // A list bound as Integer stands for its selected row, which is -1 when nothing is
            // selected; otherwise it stands for its items, each followed by CRLF.
            if (t.kind == Integer)
                return QString::number(l->currentRow());
            QStringList items;
            for (int i = 0; i < l->count(); ++i)
                items << l->item(i)->text();
            return listToSettingValue(items);
        }
        // Marks a table entry whose control is of a type not handled above.
        return u"<no control>"_qs;
    }

    // Sets the control as the user would, `value` being in the stored form.
    void set(const Tag& t, const QString& value) const
    {
        QWidget* w = widget(t);
        // For a group of n buttons the value must be in 1..n, and value k checks button k-1. A tag
        // with no control is applied through its binding. The same list widget takes a row for its
        // Integer tag and its whole item list for its List tag.
        if (t.kind == Radio)
            buttons(t)[value.toInt() - 1]->setChecked(true);
        else if (!*t.controls)
            settingsRegistry().find(QString::fromLatin1(t.tag))->apply(value);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(value);
        else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
            e->setPlainText(value);
        else if (auto* e = qobject_cast<QsciScintilla*>(w))
            e->setText(value);
        else if (auto* s = qobject_cast<QSpinBox*>(w))
            s->setValue(value.toInt());
        else if (auto* s = qobject_cast<QAbstractSlider*>(w))
            s->setValue(value.toInt());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setChecked(value == u"1");
        else if (auto* l = qobject_cast<QListWidget*>(w); l && t.kind == Integer)
            l->setCurrentRow(value.toInt());
        else if (l) {
            l->clear();
            l->addItems(settingValueToList(value));
        }
    }

    // A value other than the one shown, that the control can hold.
    QString otherValue(const Tag& t) const
    {
        // The current value, used so that flags, radio groups and the marked files list can pick a
        // value different from it.
        const QString now = shown(t);
        const QString tag = QString::fromLatin1(t.tag);
        QWidget* w = widget(t);
        switch (t.kind) {
        case Text:
            // Line edits get one line and other text controls get two. Each value carries its tag,
            // so no two tags share a value and a value that lands in the wrong control shows up.
            if (qobject_cast<QLineEdit*>(w))
                return u"2-5,7 "_qs + tag;
            return u"first "_qs + tag + u"\r\nsecond line"_qs;
        case Flag:
            return now == u"1" ? u"0"_qs : u"1"_qs;
        case List:
            // A list with a control gets two entries naming its tag; the marked files list, which
            // has no control, gets two absolute CSV paths.
            return *t.controls ? u"a "_qs + tag + u"\r\nb\r\n"_qs : u"/data/a.csv\r\n/data/b.csv\r\n"_qs;
        case Radio:
            // The last button, or the first when the last is already checked: a group of three
            // showing "3" gets "1", and one showing "1" or nothing gets "3".
            return now == QString::number(buttons(t).size()) ? u"1"_qs : QString::number(buttons(t).size());
        case Integer:
            // The last row, or row 0 when the last row is selected: with three rows and row 0
            // selected, the value is "2".
            if (auto* l = qobject_cast<QListWidget*>(w))
                return QString::number(l->currentRow() == l->count() - 1 ? 0 : l->count() - 1);
            // One step up, or one step down at the maximum, so the value stays within the range.
            if (auto* s = qobject_cast<QSpinBox*>(w))
                return QString::number(s->value() < s->maximum() ? s->value() + 1 : s->value() - 1);
            if (auto* s = qobject_cast<QAbstractSlider*>(w))
                return QString::number(s->value() < s->maximum() ? s->value() + 1 : s->value() - 1);
            // A global Integer takes its current number plus one; a sort type of 1 becomes 2.
            return QString::number(now.toInt() + 1);
        }
        return QString();
    }

    // The order matters. CRLF pairs go to LF first so they are not doubled, then each lone CR goes
    // to LF, and finally every LF becomes CRLF; "a\r\nb\rc\nd" becomes "a\r\nb\r\nc\r\nd".
    static QString crLf(QString text)
    {
        text.replace(u"\r\n"_qs, u"\n"_qs);
        text.replace(u'\r', u'\n');
        return text.replace(u'\n', u"\r\n"_qs);
    }
};

// Tags listed by optionsOrder() are written to main_options.cmain and not to the project file.
bool inOptionsFile(const Tag& t)
{
    return optionsOrder().contains(QString::fromLatin1(t.tag));
}

// The FTP password never goes into the file: its item stays empty (the keyring keeps it).
bool isPassword(const Tag& t)
{
    return QLatin1String(t.tag) == u"F18_EDIT46";
}

// Decodes the whole file as UTF-8 before its items are read.
QHash<QString, QString> itemsOf(const QByteArray& file)
{
    return readSettingsItems(QString::fromUtf8(file));
}

struct SettingsTable : ::testing::Test {
    TempConfig dir;
    RecordingHost rec;
    // Declared after dir and rec, so the program is built once both exist and is destroyed before
    // them.
    std::unique_ptr<Program> p = std::make_unique<Program>();

    // The marked files list is the program's, not a window's: the next test starts without marks, as
    // the program does.
    void TearDown() override { LoadCSVFilesListFromStr(QString()); }

    // Sets every control to a value other than its design value; returns the values by tag.
    QHash<QString, QString> setOtherValues() const
    {
        QHash<QString, QString> values;
        for (const Tag& t : kTags) {
            // The password's item is always written empty, so setting it would prove nothing.
            if (isPassword(t))
                continue;
            const QString v = p->otherValue(t);
            p->set(t, v);
            values.insert(QString::fromLatin1(t.tag), v);
        }
        return values;
    }
    // Every control, the password aside, shows the value `values` holds for its tag.
    void expectShown(const QHash<QString, QString>& values) const
    {
        for (const Tag& t : kTags) {
            if (isPassword(t))
                continue;
            EXPECT_EQ(p->shown(t), values.value(QString::fromLatin1(t.tag))) << t.tag;
        }
    }
};

TEST_F(SettingsTable, EveryTagNamesItsWindowsControlAndIsBoundWithItsKind)
{
    QStringList inTable;
    for (const Tag& t : kTags) {
        const QString tag = QString::fromLatin1(t.tag);
        inTable << tag;
        const SettingBinding* b = settingsRegistry().find(tag);
        // Every entry needs a binding of the listed kind and an existing window.
        ASSERT_NE(b, nullptr) << t.tag;
        EXPECT_EQ(b->kind, t.kind) << t.tag;
        ASSERT_NE(p->form(t.form), nullptr) << t.form;
        if (t.kind == Radio) {
            // Button k checked by the user is written as k; the value k checks button k.
            const QList<QRadioButton*> buttons = p->buttons(t);
            // Cycles through the group: checking button k must read back as k, and applying the
            // next number must check the next button, wrapping from the last back to "1". For
            // three buttons and k = 3, "1" is applied and buttons[0] must be checked.
            for (int k = 1; k <= buttons.size(); ++k) {
                ASSERT_NE(buttons[k - 1], nullptr) << t.tag << " " << k;
                buttons[k - 1]->setChecked(true);
                EXPECT_EQ(b->read(), QString::number(k)) << t.tag;
                b->apply(QString::number(k % buttons.size() + 1));
                EXPECT_TRUE(buttons[k % buttons.size()]->isChecked()) << t.tag << " " << k;
            }
        } else if (*t.controls) {
            // An entry with a control name must find that control inside its own window.
            EXPECT_NE(p->widget(t), nullptr) << t.tag;
        }
    }
    // The table is the two orders: the project's tags (without the active tab and the file list) and
    // the options file's.
    QStringList ordered = saveOrder().mid(0, saveOrder().size() - 2) + optionsOrder();
    ordered.sort();
    inTable.sort();
    EXPECT_EQ(inTable, ordered);
}

TEST_F(SettingsTable, EveryValueRoundTripsThroughTheFiles)
{
    const QHash<QString, QString> values = setOtherValues();
    // No control's handler changed another stored control.
    expectShown(values);

    const QString file = dir.path() + u"all.cproj"_qs;
    // Both files are written from the same state; the options tags appear only in the options
    // file.
    ASSERT_TRUE(SavePROjectToAFile(file));
    SavePROgramOptions();
    const QByteArray project = dir.readFile(u"all.cproj"_qs);
    const QHash<QString, QString> items = itemsOf(project);
    // Each tag is looked up below in the file it belongs to.
    const QHash<QString, QString> options = itemsOf(dir.readFile(u"main_options.cmain"_qs));
    // Every radio group has a checked button: one item per tag, the sheets' two included.
    EXPECT_EQ(items.size(), 189);
    // Each item on its own line (a list ends with a line break before its closing tag).
    EXPECT_EQ(project.count("\r\n<") - project.count("\r\n</"), 188);
    EXPECT_EQ(options.size(), 13);
    // Starting at -1 also fails on a missing tag, because indexOf then returns -1.
    qsizetype last = -1;
    for (const QString& tag : saveOrder()) {
        const qsizetype at = project.indexOf("<" + tag.toLatin1() + ">");
        EXPECT_GT(at, last) << tag.toStdString();
        last = at;
    }
    for (const Tag& t : kTags) {
        const QString tag = QString::fromLatin1(t.tag);
        const QHash<QString, QString>& written = inOptionsFile(t) ? options : items;
        ASSERT_TRUE(written.contains(tag)) << t.tag;
        // The password's item is empty whatever the field held.
        EXPECT_EQ(written.value(tag), isPassword(t) ? QString() : values.value(tag)) << t.tag;
    }

    // The next run: the design values until the files are read.
    p.reset();
    // The marked files list outlives the window, so it is cleared by hand, as a new run would
    // start.
    LoadCSVFilesListFromStr(QString());
    p = std::make_unique<Program>();
    for (const Tag& t : kTags) {
        if (isPassword(t))
            continue;
        // Guards the check: a value equal to the design value would round-trip without the files
        // doing anything.
        ASSERT_NE(p->shown(t), values.value(QString::fromLatin1(t.tag))) << t.tag << ": the test changes nothing";
    }
    ASSERT_TRUE(LoadPROjectFromAFile(file));
    LoadPROgramOptions();
    // Neither load reported anything.
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join(u'\n').toStdString();
    expectShown(values);
}

TEST_F(SettingsTable, ItemsAreAppliedInTheLoadOrder)
{
    setOtherValues();
    const QString file = dir.path() + u"all.cproj"_qs;
    ASSERT_TRUE(SavePROjectToAFile(file));
    // Each binding records its tag and then applies the value as before.
    QStringList applied;
    // Owns the wrapping bindings, which go away with it when the test ends.
    QObject owner;
    for (const QString& tag : settingsRegistry().boundTags()) {
        // A copy, so the wrapper keeps the earlier read and apply after the tag is bound again.
        SettingBinding b = *settingsRegistry().find(tag);
        settingsRegistry().bind(tag,
                                {b.kind, b.read,
                                 [&applied, tag, apply = b.apply](const QString& v) {
                                     applied << tag;
                                     apply(v);
                                 }},
                                &owner);
    }
    ASSERT_TRUE(LoadPROjectFromAFile(file));
    // The two sheet items are left out because they are not applied through bindings.
    // setOtherValues checked a button in every radio group, so every other project tag has an
    // item, and no options tag is applied from a project file.
    EXPECT_EQ(applied, loadOrder().mid(0, loadOrder().size() - 2));
}

// The code's own two orders are the ones above.
TEST(SettingsOrders, TheFilesUseTheseOrders)
{
    EXPECT_EQ(projectSaveOrder(), saveOrder());
    EXPECT_EQ(projectLoadOrder(), loadOrder());
}

// Every stored control starts at its window's design value, and a project file written before any
// change holds one item per tag: every radio group has a checked button.
TEST_F(SettingsTable, ControlsStartAtTheirDesignValues)
{
    QStringList tags;
    for (const Tag& t : kTags)
        tags << QString::fromLatin1(t.tag);
    // Each design pair must name a table entry and match what its control shows at start.
    for (const auto& [tag, value] : designValues()) {
        const auto* t = std::find_if(std::begin(kTags), std::end(kTags),
                                     [&](const Tag& x) { return QLatin1String(x.tag) == tag; });
        ASSERT_NE(t, std::end(kTags)) << tag.toStdString();
        EXPECT_EQ(p->shown(*t), value) << t->tag;
        // Whatever remains in the list are the tags with no design value.
        tags.removeOne(tag);
    }
    // The tags left out: their windows give no starting value.
    tags.sort();
    EXPECT_EQ(tags, (QStringList{u"F12_CHCK1"_qs, u"F12_CHCK2"_qs, u"F12_CHCK3"_qs, u"F12_CHCK4"_qs,
                                 u"F12_CHCK40"_qs, u"F12_MEMO1"_qs, u"F12_MEMO2"_qs, u"F12_MEMO3"_qs,
                                 u"F12_MEMO4"_qs, u"F12_MEMO9"_qs, u"F14_SE1"_qs, u"F18_EDIT46"_qs, u"F21_LB2"_qs,
                                 u"F2_LB1"_qs, u"F34_SE1"_qs, u"F45_SE1"_qs, u"F46_SYNEDIT1"_qs, u"F4_EDIT1"_qs,
                                 u"F50_LB3"_qs, u"F50_LB3_II"_qs, u"F50_LB4"_qs, u"F50_LB4_II"_qs, u"F51_SE1"_qs,
                                 u"F9_LB1"_qs}));

    const QString file = dir.path() + u"fresh.cproj"_qs;
    ASSERT_TRUE(SavePROjectToAFile(file));
    const QHash<QString, QString> items = itemsOf(dir.readFile(u"fresh.cproj"_qs));
    // A project saved at start already has 189 items, so every radio group starts with a button
    // checked.
    EXPECT_EQ(items.size(), 189);
    for (const QString& tag : saveOrder())
        EXPECT_TRUE(items.contains(tag)) << tag.toStdString();
}

// Values a control cannot take as they stand; the places list and its selection.
TEST_F(SettingsTable, StoredValuesTheControlsCannotTake)
{
    // The tag must be in kTags, because the result of find_if is dereferenced without a check.
    const auto find = [](const char* tag) {
        return *std::find_if(std::begin(kTags), std::end(kTags),
                             [tag](const Tag& t) { return qstrcmp(t.tag, tag) == 0; });
    };
    // cleanPath drops any trailing slash, which is the form in which the places list shows the
    // content folder.
    const QString place = QDir::cleanPath(contentDir());
    // Each case sets `before` as the user would, loads a one-item file holding `stored`, and
    // expects the control to show `after`. F17_SPIN44 gets 1000 and shows 50, the top of its
    // range, and F19_TRACKBAR1 gets -5 and shows 0. F26_RB7 has four buttons, so 4 is taken, while
    // 5 and " 3" leave 2. The F50_LB3_II cases run after the places list holds only the content
    // folder, so row 1 does not exist.
    const struct {
        const char* tag;
        const char* before;
        const char* stored;
        QString after;
    } cases[] = {
        {"F65_SPIN1", "7", "abc", u"1"_qs},  // these two fall back to 1
        {"F65_SPIN2", "7", "", u"1"_qs},
        {"F10_SPIN1", "7", "abc", u"7"_qs},  // the others stay
        {"F12_SPIN2", "7", " 8", u"7"_qs},
        {"F17_SPIN44", "7", "1000", u"50"_qs},  // brought into the range
        {"F19_TRACKBAR1", "70", "-5", u"0"_qs},
        {"F26_CHCK1", "1", "yes", u"0"_qs},
        {"F26_RB7", "2", "5", u"2"_qs},
        {"F26_RB7", "2", " 3", u"2"_qs},
        {"F26_RB7", "2", "4", u"4"_qs},
        {"F12_SPIN1", "1", "2-5,7", u"2-5,7"_qs},  // an edit field under a spin tag
        {"F50_LB3", "a\r\nb\r\n", "", place + u"\r\n"_qs},  // an empty places list gets the content folder
        {"F50_LB3_II", "0", "-1", u"0"_qs},
        {"F50_LB3_II", "0", "1", u"0"_qs},  // no such place
    };
    for (const auto& c : cases) {
        const Tag t = find(c.tag);
        // The starting value is set through the widget, so the load's effect is the only change.
        p->set(t, QString::fromUtf8(c.before));
        // A bare item with no BOM and nothing else.
        const QString file =
            dir.writeFile(u"one.cproj"_qs, "<" + QByteArray(c.tag) + ">" + c.stored + "</" + c.tag + ">\r\n");
        ASSERT_TRUE(LoadPROjectFromAFile(file));
        EXPECT_EQ(p->shown(t), c.after) << c.tag << " " << c.stored;
    }
    // The places list is applied before its selection, whatever the order of the file.
    const QString file =
        dir.writeFile(u"places.cproj"_qs, "<F50_LB3_II>2</F50_LB3_II>\r\n<F50_LB3>x\r\ny\r\nz\r\n</F50_LB3>\r\n");
    // The list holds three places, x, y and z, so selection 2 exists only once the list has been
    // applied; the result shows the list was applied first.
    ASSERT_TRUE(LoadPROjectFromAFile(file));
    EXPECT_EQ(p->shown(find("F50_LB3_II")), u"2");
}

// What "Сбросить все настройки" sets, in the stored form, in its order.
QList<std::pair<QString, QString>> resetValues()
{
    // Some reset values differ from the design values: F30_SPIN4 goes to 1 where its design value
    // is 2, and F21_EDIT47 and F35_SYNEDIT1 are emptied. Tags outside this list keep what they
    // held.
    return {
        {u"F12_SPIN1"_qs, u"1"_qs}, {u"F12_SPIN2"_qs, u"2"_qs}, {u"F12_SPIN3"_qs, u"1"_qs},
        {u"F12_SPIN4"_qs, u"2"_qs}, {u"F12_SPIN5"_qs, u"1"_qs}, {u"F12_SPIN6"_qs, u"2"_qs},
        {u"F12_SPIN7"_qs, u"1"_qs}, {u"F12_SPIN8"_qs, u"2"_qs}, {u"F12_SPIN9"_qs, u"1"_qs},
        {u"F12_SPIN10"_qs, u"2"_qs},
        {u"F35_LB1"_qs, QString()}, {u"F35_SYNEDIT1"_qs, QString()},
        {u"F12_RB35"_qs, u"1"_qs}, {u"F12_RB37"_qs, u"1"_qs}, {u"F12_RB1"_qs, u"1"_qs}, {u"F12_RB3"_qs, u"1"_qs},
        {u"F12_RB5"_qs, u"1"_qs}, {u"F12_MEMO2"_qs, QString()}, {u"F12_MEMO9"_qs, QString()},
        {u"F12_MEMO1"_qs, QString()}, {u"F12_MEMO3"_qs, QString()}, {u"F12_MEMO4"_qs, QString()},
        {u"F12_CHCK3"_qs, u"0"_qs}, {u"F12_CHCK40"_qs, u"0"_qs}, {u"F12_CHCK1"_qs, u"0"_qs},
        {u"F12_CHCK2"_qs, u"0"_qs}, {u"F12_CHCK4"_qs, u"0"_qs},
        {u"F3_EDIT1"_qs, u";"_qs}, {u"F3_EDIT2"_qs, u"\""_qs}, {u"F3_EDIT3"_qs, u";"_qs}, {u"F3_EDIT4"_qs, u"\""_qs},
        {u"F3_CB1"_qs, u"0"_qs}, {u"F3_RB1"_qs, u"3"_qs}, {u"F3_RB4"_qs, u"3"_qs},
        {u"F9_LB1"_qs, QString()}, {u"F9_EDIT1"_qs, u";"_qs}, {u"F9_EDIT2"_qs, u"\""_qs}, {u"F9_RB1"_qs, u"2"_qs},
        {u"F10_EDIT1"_qs, QString()}, {u"F10_SPIN1"_qs, u"10000"_qs}, {u"F10_SPIN2"_qs, u"1"_qs},
        {u"F11_EDIT1"_qs, QString()}, {u"F11_EDIT2"_qs, QString()}, {u"F11_EDIT3"_qs, QString()},
        {u"F11_EDIT4"_qs, u","_qs}, {u"F11_EDIT5"_qs, u","_qs}, {u"F11_EDIT11"_qs, u","_qs},
        {u"F11_EDIT12"_qs, u","_qs}, {u"F11_EDIT14"_qs, QString()}, {u"F11_CHCK1"_qs, u"0"_qs},
        {u"F11_CHCK2"_qs, u"0"_qs}, {u"F11_CHCK3"_qs, u"0"_qs}, {u"F11_CHCK4"_qs, u"0"_qs},
        {u"F11_CHCK5"_qs, u"1"_qs}, {u"F11_SPIN1"_qs, u"1"_qs}, {u"F11_SPIN2"_qs, u"2"_qs},
        {u"F11_SPIN3"_qs, u"2"_qs}, {u"F11_CB9"_qs, u"0"_qs}, {u"F11_CB11"_qs, u"1"_qs},
        {u"F11_SE1"_qs, u"{CELL(1)}"_qs},
        {u"F2_LB1"_qs, QString()}, {u"F2_EDIT1"_qs, u"1-1"_qs},
        {u"F17_SPIN37"_qs, u"3"_qs}, {u"F17_SPIN38"_qs, u"2"_qs}, {u"F17_SPIN39"_qs, u"0"_qs},
        {u"F17_SPIN41"_qs, u"100"_qs}, {u"F17_SPIN50"_qs, u"0"_qs}, {u"F17_SPIN44"_qs, u"10"_qs},
        {u"F17_SPIN49"_qs, u"0"_qs},
        {u"F30_EDIT2"_qs, u","_qs}, {u"F30_EDIT3"_qs, u"[CELL]"_qs}, {u"F30_EDIT4"_qs, u"[CELL]"_qs},
        {u"F30_EDIT5"_qs, u"[CELL]"_qs}, {u"F30_EDIT6"_qs, u"[CELL]"_qs}, {u"F30_EDIT7"_qs, u"[CELL]"_qs},
        {u"F30_SPIN3"_qs, u"1"_qs}, {u"F30_SPIN4"_qs, u"1"_qs}, {u"F30_SPIN5"_qs, u"0"_qs}, {u"F30_RB1"_qs, u"1"_qs},
        {u"F17_EDIT26"_qs, u","_qs}, {u"F17_EDIT27"_qs, contentDir() + u"Images/"_qs}, {u"F17_EDIT49"_qs, QString()},
        {u"F17_EDIT28"_qs, u"images/"_qs}, {u"F17_EDIT35"_qs, u"-"_qs},
        {u"F17_EDIT53"_qs, contentDir() + u"downloaddata.txt"_qs}, {u"F17_CHCK21"_qs, u"0"_qs},
        {u"F17_CHCK36"_qs, u"0"_qs}, {u"F17_CHCK38"_qs, u"0"_qs}, {u"F17_CHCK14"_qs, u"1"_qs},
        {u"F17_TB40"_qs, u"1"_qs},
        {u"F19_CHCK23"_qs, u"1"_qs}, {u"F19_CHCK24"_qs, u"1"_qs}, {u"F19_CHCK25"_qs, u"1"_qs},
        {u"F19_CHCK26"_qs, u"0"_qs}, {u"F19_CHCK27"_qs, u"0"_qs}, {u"F19_RB27"_qs, u"1"_qs},
        {u"F19_SPIN58"_qs, u"500"_qs}, {u"F19_SPIN59"_qs, u"500"_qs}, {u"F19_TRACKBAR1"_qs, u"75"_qs},
        {u"F11_EDIT8"_qs, QString()}, {u"F11_EDIT7"_qs, u","_qs}, {u"F11_SPIN5"_qs, u"2"_qs},
        {u"F11_CHCK7"_qs, u"1"_qs}, {u"F11_EDIT6"_qs, u","_qs}, {u"F11_SPIN4"_qs, u"1"_qs},
        {u"F11_SPIN6"_qs, u"5"_qs}, {u"F11_SPIN7"_qs, u"1"_qs}, {u"F11_EDIT9"_qs, u"[VALUE]"_qs},
        {u"F11_CHCK6"_qs, u"1"_qs},
        {u"F20_SPIN55"_qs, u"1"_qs}, {u"F20_SPIN56"_qs, u"1"_qs}, {u"F20_SPIN57"_qs, u"0"_qs},
        {u"F20_CHCK28"_qs, u"0"_qs},
        {u"F21_SPIN52"_qs, u"1"_qs}, {u"F21_EDIT47"_qs, QString()}, {u"F21_EDIT48"_qs, QString()},
        {u"F21_LB2"_qs, QString()}, {u"F21_CHCK34"_qs, u"0"_qs}, {u"F21_CHCK32"_qs, u"0"_qs},
    };
}

TEST_F(SettingsTable, ResetSetsItsValuesAndLeavesTheOtherSettings)
{
    // Every control is first moved off its design value, so each reset value shows up as a change.
    const QHash<QString, QString> before = setOtherValues();
    // The host answers the confirmation question with the queued Yes.
    rec.answers = {Host::Answer::Yes};
    p->window.show();
    // The click on N45 must ask exactly one question, the confirmation checked next.
    clickMenuBarItem(p->window, "N45");
    EXPECT_EQ(rec.questions, QStringList{u"Подтверждаете сброс всех настроек?"_qs});
    EXPECT_FALSE(QFile::exists(projectCacheFile()));  // nothing is written until the next save

    const QString file = dir.path() + u"reset.cproj"_qs;
    // The result of the reset is read from a saved file, so every project tag, controls and
    // globals alike, is compared in stored form.
    ASSERT_TRUE(SavePROjectToAFile(file));
    const QHash<QString, QString> items = itemsOf(dir.readFile(u"reset.cproj"_qs));
    QHash<QString, QString> expected = before;
    for (const auto& [tag, value] : resetValues()) {
        // Guards the check: a reset value equal to the value before would show no change.
        ASSERT_NE(before.value(tag), value) << tag.toStdString() << ": the test would not see the reset";
        expected[tag] = value;
    }
    int left = 0;
    for (const Tag& t : kTags) {
        const QString tag = QString::fromLatin1(t.tag);
        if (isPassword(t))
            continue;
        // Options tags are not in the project file, so they are compared on screen and must keep
        // their values.
        if (inOptionsFile(t))
            EXPECT_EQ(p->shown(t), before.value(tag)) << t.tag;
        else
            EXPECT_EQ(items.value(tag), expected.value(tag)) << t.tag;
        // Counts the tags the reset left as they were.
        left += expected.value(tag) == before.value(tag);
    }
    // The 119 reset values, taken from the project's 189 tags, leave the 70 counted below.
    EXPECT_EQ(resetValues().size(), 119);
    // The options file's 13; of the project's 189, the 70 the reset leaves but for the active tab, the
    // file list and the FTP password.
    EXPECT_EQ(left, 13 + 70 - 3);
}

TEST_F(SettingsTable, ResetAnsweredNoChangesNothing)
{
    // Answered No, the same menu item still asks once but every shown value stays as it was.
    const QHash<QString, QString> before = setOtherValues();
    rec.answers = {Host::Answer::No};
    p->window.show();
    clickMenuBarItem(p->window, "N45");
    EXPECT_EQ(rec.questions.size(), 1);
    expectShown(before);
}

}  // namespace
