#pragma once

// Asks the application about to be made for ComposeInputContext where it would use the
// platform's compose input method: on X11, when no input method is named (QT_IM_MODULE unset).
// Once the application exists, applicationMade() undoes the choice, so that nothing the program
// starts inherits it.
class ComposeInputChoice
{
public:
    ComposeInputChoice();
    ~ComposeInputChoice();
    ComposeInputChoice(const ComposeInputChoice &) = delete;
    ComposeInputChoice &operator=(const ComposeInputChoice &) = delete;

    void applicationMade();

private:
    void undo();

    bool m_chosen = false;
};
