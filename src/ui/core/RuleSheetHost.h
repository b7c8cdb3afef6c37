#pragma once

#include <memory>

class Rule;

// What the rule-list controller needs of the rule sheet: show it over the main window on one
// rule, end editing (running the fields' validation), and close it. The real one is RuleSheet;
// the controller's tests use their own.
class RuleSheetHost
{
public:
    virtual ~RuleSheetHost() = default;
    // Shows the sheet, modal for the main window, with the rule's fields; returns at once. The
    // sheet edits the rule's data directly (and has it update its texts) as the user types.
    virtual void beginSheet(const std::shared_ptr<Rule> &rule) = 0;
    // Ends editing in the field being edited. False when a field holds a value that fails its
    // validation: the sheet then stays open and says what is wrong.
    virtual bool commitEditing() = 0;
    // Hides the sheet; code 1 for OK, 0 for Cancel.
    virtual void endSheet(int returnCode) = 0;
};
