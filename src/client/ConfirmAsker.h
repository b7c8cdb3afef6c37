#pragma once

struct ConfirmQuestion;

// Who answers before the client acts on a folder set to ask first. The client asks a person, in a
// message box over its progress window (ConfirmPrompt); nothing else answers in a shipped program.
// Called on the window's thread while the check waits for the answer.
class ConfirmAsker
{
public:
    virtual ~ConfirmAsker() = default;
    // True to go ahead with the folder's items, false to leave them where they are.
    virtual bool ask(const ConfirmQuestion &question) = 0;
};
