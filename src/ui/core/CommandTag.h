#pragma once

#include <QHashFunctions>

// The tags of the main window's buttons, check boxes and menu items. A control sends its tag, and
// the controller it reaches chooses the command by it: Kong for the window's own commands, Duck
// for the folder and rule lists. A tag a controller does not know does nothing. A sheet that a
// command starts takes the command's tag as its context.
enum class CommandTag : int {
    // The folder table's double click: none of the rule tags.
    FolderTable = 0,

    // The window's buttons and check boxes (Kong). Only the warnings check box has its control
    // yet.
    WarningsCheckBox = 100, // show all warnings again, or suppress them all
    CopyScheduleToCustomCron = 101,
    OpenLogFile = 102,
    OpenActionMenu = 103, // the pop-up button "pact"
    OpenRuleMenu = 104,   // the pop-up button "pule"
    ChooseLogFile = 114,

    // The folder and rule editor (Duck).
    TrashButton = 105, // in the add-folder chooser, which answers it itself
    AddRule = 107,
    DeleteRule = 108,
    RuleTable = 109, // a rule changed in the table; with a double click or "Edit Rule...": edit it
    SheetOk = 110,
    SheetCancel = 111,
    MoveToFolder = 112, // choose the "Moved To" destination

    // Menu items (and the buttons that do the same).
    HomePage = 201,
    SupportMail = 202,
    AddFolder = 211,
    Save = 212,
    Revert = 214,
    ShowFolder = 216,
    DeleteFolder = 217,
    FolderInfo = 218,
    Preview = 219,
    CheckNow = 220,
    RestoreLastCheck = 221,
    RefreshFolder = 230,
    FoldersTab = 241,
    ScheduleTab = 242,
    OptionsTab = 243,
};

inline size_t qHash(CommandTag tag, size_t seed = 0) noexcept
{
    return qHash(int(tag), seed);
}
