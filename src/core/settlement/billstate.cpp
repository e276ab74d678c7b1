/*
 * Keeps the stage of one bill and decides which moves may change it. Can judges a move from the
 * stage and the two flags set at construction, and Make asks it first, so a refused move leaves
 * the stage as it was. A finished stage allows no further move.
 */
#include "core/settlement/billstate.h"

// An edit cannot be resumed, whatever the caller passes for `resumable`.
TBillState::TBillState(bool settle, bool resumable)
    : m_settle(settle), m_resumable(settle && resumable)
{}

bool TBillState::Finished() const
{
    return m_stage != Stage::Open && m_stage != Stage::PartlyWritten;
}

bool TBillState::EndsAccount() const
{
    return m_settle && (m_stage == Stage::Saved || m_stage == Stage::Cancelled);
}

bool TBillState::Can(Move move) const
{
    const bool open = m_stage == Stage::Open;
    switch (move) {
    case Move::Save:
        return open || m_stage == Stage::PartlyWritten;
    // Allowed from PartlyWritten too, so that a retry which fails again simply stays there.
    case Move::WritePart:
        return m_settle && (open || m_stage == Stage::PartlyWritten);
    case Move::Resume:
        return m_resumable && open;
    case Move::Cancel:
        return m_settle && open;
    case Move::Close:
        return !m_settle && open;
    case Move::SessionEnd:
        return !Finished();
    }
    return false;
}

bool TBillState::Make(Move move)
{
    if (!Can(move))
        return false;
    switch (move) {
    case Move::Save:
        m_stage = Stage::Saved;
        break;
    case Move::WritePart:
        m_stage = Stage::PartlyWritten;
        break;
    case Move::Resume:
        m_stage = Stage::Resumed;
        break;
    case Move::Cancel:
        m_stage = Stage::Cancelled;
        break;
    case Move::Close:
        m_stage = Stage::Closed;
        break;
    case Move::SessionEnd:
        m_stage = Stage::LeftOpen;
        break;
    }
    return true;
}
