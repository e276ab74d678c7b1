#pragma once

// Where a bill in the settlement dialog stands, and the moves it may make from there. The dialog
// asks it before it writes, closes, cancels or resumes, so that no way out of the dialog can give
// up a sale that a journal already holds, nor record a cancellation that did not happen.
class TBillState
{
public:
    enum class Stage
    {
        Open,          // nothing written yet
        PartlyWritten, // a journal holds the sale, another does not: only writing again ends it
        Saved,         // every journal holds the bill, or the edit was written back
        Resumed,       // "Ukončit" taken back: the session runs on
        Cancelled,     // given up after the question: the account ends without a bill
        Closed,        // an edit closed without saving: nothing changed
        LeftOpen,      // the desktop session ended: the account stays open for the next start
    };

    enum class Move
    {
        Save,       // every journal written (settle) or the counts written back (edit)
        WritePart,  // a write failed after some journal took the sale
        Resume,     // "Pokračovat v sezení"
        Cancel,     // the cancel question answered Yes
        Close,      // an edit closed without saving
        SessionEnd, // the desktop session ends under the dialog
    };

    // `resumable`: a station's bill, which may go back to its running session.
    TBillState(bool settle, bool resumable);

    bool Can(Move move) const;
    // Makes the move if it is allowed; false (and no change) otherwise.
    bool Make(Move move);

    Stage Current() const { return m_stage; }
    bool Settle() const { return m_settle; }
    bool Finished() const;
    bool Saved() const { return m_stage == Stage::Saved; }
    bool Frozen() const { return m_stage == Stage::PartlyWritten; }
    // The account ends as the dialog closes: the bill settled or cancelled.
    bool EndsAccount() const;

private:
    const bool m_settle;
    const bool m_resumable;
    Stage m_stage = Stage::Open;
};
