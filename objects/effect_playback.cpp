/*
 * Builds and runs chara-effect and screen-effect playbacks. The init methods derive each entry's
 * starting value, step and counters from its database parameters, and the stage keeps one normal
 * and one reversed template per entry. Start and Restart copy a template over the running record.
 * The Step methods advance its value every frame until it passes its end, then restart it for
 * loops and round trips or report that it has finished.
 */
#include "objects/effect_playback.h"

#include <algorithm>
#include <utility>

#include "data/database.h"
#include "objects/stage_state.h"
#include "shell/game_arithmetic.h"

namespace {

// |end - start| / (duration x 6) per frame: durations are tenths of a second at 60 frames.
// A duration of 0 or less gives an infinite or NaN step, as the arithmetic has it.
double LinearStep(int duration, int start, int end)
{
    // Wrapping arithmetic keeps the absolute difference defined for any ints. Example: duration
    // 10, start 0, end 255 gives 255 / 60 = 4.25 per frame.
    const int difference = WrapSub(end, start);
    const int magnitude = difference < 0 ? WrapSub(0, difference) : difference;
    return static_cast<double>(magnitude) / static_cast<double>(WrapMul(duration, 6));
}

// A timed value gains 1 every 6 frames, one tenth of a second at 60 frames.
constexpr double kTimedStep = 1.0 / 6.0;

cEffectPlayback::TEMPLATES CharaTemplates(const cStageState& state)
{
    return {state.Tables().charaEffects, state.Tables().charaEffectsReverse};
}
cEffectPlayback::TEMPLATES ScreenTemplates(const cStageState& state)
{
    return {state.Tables().screenEffects, state.Tables().screenEffectsReverse};
}

}  // namespace

void cEffectPlayback::InitCharaEffectTemplate(cDatabase& database, int id, int reversed)
{
    m_nId = static_cast<std::int16_t>(id);
    m_nTable = reversed ? EFFECTTABLE_CHARA_REVERSED : EFFECTTABLE_CHARA;
    m_nEntry = id;
    cCharaEffectData& entry = CharaEntry(database);
    int* p = entry.m_nParams;   // p[0] is the duration, p[1] and p[2] the start and end
    switch (entry.m_nKind) {
    // These kinds ramp a value from p[1] to p[2] over p[0] tenths. The reversed swap writes into
    // the entry of the reversed list, so calling this twice on one entry would swap it back.
    case 1: case 2: case 3: case 4: case 5: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 15: case 16:
        if (reversed) std::swap(p[1], p[2]);
        m_nFrom = p[1];
        m_nTo = p[2];
        m_dValue = p[1];
        m_dStep = LinearStep(p[0], p[1], p[2]);
        // With start equal to end the step is 0 and the value never passes the end, so frames are
        // counted instead. Duration 5 gives 30 steps, and a negative duration gives 0.
        m_nStepsLeft = p[1] == p[2] ? std::max(WrapMul(p[0], 6), 0) : -1;
        // Kinds 4 and 5 also use the frame counter, which is reset here.
        if (entry.m_nKind == 4 || entry.m_nKind == 5) m_nCounter = 0;
        break;
    case 6: case 14:
        // Kinds 6 and 14 count from 0 up to p[0] at one sixth a frame, so they end after about
        // p[0] x 6 frames.
        m_nFrom = 0;
        m_nTo = p[0];
        m_dValue = 0.0;
        m_dStep = kTimedStep;
        m_nCounter = 0;
        m_nToggle = 0;
        m_nStepsLeft = -1;
        break;
    default:
        break;
    }
}

void cEffectPlayback::InitScreenEffectTemplate(cDatabase& database, int id, int reversed)
{
    m_nId = static_cast<std::int16_t>(id);
    m_nTable = reversed ? EFFECTTABLE_SCREEN_REVERSED : EFFECTTABLE_SCREEN;
    m_nEntry = id;
    cScrEffectData& entry = ScrEntry(database);
    int* p = entry.m_nParams;
    switch (entry.m_nKind) {
    case 1:
        // Kind 1 swaps two pairs, p[1] with p[3] and p[2] with p[4], so its reversed template
        // starts its counters from the other pair.
        if (reversed) {
            std::swap(p[1], p[3]);
            std::swap(p[2], p[4]);
        }
        m_dValue = 0.0;
        m_dStep = kTimedStep;
        m_nCounter = p[1];
        m_nCounter2 = p[2];
        break;
    case 2: case 3:
        m_dValue = 0.0;
        m_dValue2 = 0.0;
        m_dStep = kTimedStep;
        m_nCounter = 0;
        break;
    case 4: case 5: case 6: case 7: case 9: case 10: case 11: case 12: case 13:
        // The same in-place swap of start and end as for the ramping chara kinds.
        if (reversed) std::swap(p[1], p[2]);
        m_dValue = p[1];
        m_dStep = LinearStep(p[0], p[1], p[2]);
        // Kinds 6 and 7 also reset the counter.
        if (entry.m_nKind == 6 || entry.m_nKind == 7) m_nCounter = 0;
        break;
    case 8:
        m_dValue = 0.0;
        m_dStep = kTimedStep;
        m_nCounter = 0;
        m_nCounter2 = 0;
        break;
    default:
        break;
    }
}

cCharaEffectData& cEffectPlayback::CharaEntry(cDatabase& database) const
{
    // Only EFFECTTABLE_CHARA_REVERSED reads the reverse list; any other table value,
    // EFFECTTABLE_NONE included, reads the loaded list.
    return m_nTable == EFFECTTABLE_CHARA_REVERSED ? database.m_CharaEffectsReverse.At(m_nEntry)
                                                  : database.m_CharaEffects.At(m_nEntry);
}

cScrEffectData& cEffectPlayback::ScrEntry(cDatabase& database) const
{
    return m_nTable == EFFECTTABLE_SCREEN_REVERSED ? database.m_ScrEffectsReverse.At(m_nEntry)
                                                   : database.m_ScrEffects.At(m_nEntry);
}

void cEffectPlayback::LoadTemplate(const cEffectPlayback& source)
{
    m_nTable = source.m_nTable;
    m_nEntry = source.m_nEntry;
    m_nFrom = source.m_nFrom;
    m_nTo = source.m_nTo;
    m_dValue = source.m_dValue;
    m_dValue2 = source.m_dValue2;
    m_dStep = source.m_dStep;
    m_nCounter = source.m_nCounter;
    m_nCounter2 = source.m_nCounter2;
    m_nToggle = source.m_nToggle;
    m_nStepsLeft = source.m_nStepsLeft;
}

void cEffectPlayback::Start(const TEMPLATES& templates, int id, int mode, int loop)
{
    // Only mode 1 starts reversed; a round trip (mode 2) begins with its normal leg.
    m_bReversed = mode == 1 ? 1 : 0;
    LoadTemplate(m_bReversed ? templates.reversed.At(id) : templates.normal.At(id));
    // Set after LoadTemplate, which leaves the id alone, so Restart can find this entry's
    // templates again.
    m_nId = static_cast<std::int16_t>(id);
    m_nMode = mode;
    m_bLoop = loop;
    m_nReserved = 0;
}

void cEffectPlayback::Restart(const TEMPLATES& templates)
{
    // A round trip flips direction on every leg; modes 0 and 1 reload the same template.
    if (m_nMode == 2) m_bReversed = m_bReversed ? 0 : 1;
    LoadTemplate(m_bReversed ? templates.reversed.At(m_nId) : templates.normal.At(m_nId));
    m_nReserved = 0;
}

bool cEffectPlayback::RestartAtEnd(const TEMPLATES& templates)
{
    // Finishes unless looping or on a round trip's normal leg. A non-looping round trip therefore
    // plays forward, then back, then finishes.
    if (!m_bLoop && !(m_nMode == 2 && m_bReversed == 0)) return false;
    Restart(templates);
    return true;
}

void cEffectPlayback::StartCharaEffect(const cStageState& state, int id, int mode, int loop)
{
    Start(CharaTemplates(state), id, mode, loop);
}
void cEffectPlayback::StartScreenEffect(const cStageState& state, int id, int mode, int loop)
{
    Start(ScreenTemplates(state), id, mode, loop);
}
void cEffectPlayback::RestartCharaEffect(const cStageState& state) { Restart(CharaTemplates(state)); }
void cEffectPlayback::RestartScreenEffect(const cStageState& state) { Restart(ScreenTemplates(state)); }

int cEffectPlayback::StepCharaEffect(const cStageState& state)
{
    // The value is accumulated and compared as a double: how the sum rounds decides on which
    // frame the end is passed.
    if (m_nStepsLeft >= 0) {
        // Its step of 0 would never pass the end: the duration's steps are counted instead.
        if (m_nStepsLeft > 0) {
            --m_nStepsLeft;
            return 0;
        }
    } else if (m_nFrom <= m_nTo) {
        // Example: 0 to 255 at 4.25 reaches exactly 255 on the 60th step, which still counts as
        // within, and passes the end at 259.25 on the 61st.
        m_dValue += m_dStep;
        if (m_dValue <= m_nTo) return 0;
    } else {
        m_dValue -= m_dStep;
        if (m_dValue >= m_nTo) return 0;
    }
    // At the end the effect either starts its next leg and reports 0, or finishes with 1.
    return RestartAtEnd(CharaTemplates(state)) ? 0 : 1;
}

int cEffectPlayback::StepScreenEffect(const cStageState& state, int from, int to, double step)
{
    if (from <= to) {
        m_dValue += step;
        // Compared truncated: with `to` at 10, a value of 10.9 truncates to 10 and has not yet
        // passed.
        if (TruncToInt(m_dValue) <= to) return 0;
    } else {
        m_dValue -= step;
        if (TruncToInt(m_dValue) >= to) return 0;
    }
    return RestartAtEnd(ScreenTemplates(state)) ? 0 : 1;
}
