#pragma once

// The system is ending the session. From then on nothing waits for an answer: the dialogs and
// message boxes on screen are dismissed without acting, and a message box asked for later
// returns at once unanswered, so that the main window's close is always reached.
class SessionEnd
{
public:
    static bool ending();
    // Marks the session as ending and dismisses every modal dialog on screen.
    static void begin();
    // Tests start each case with a running session.
    static void reset();
};
