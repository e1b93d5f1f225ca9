/*
 * One shot part is created with its member defaults and read with fix-ups for fields that older
 * files lack or stored differently. Validate checks it on every read and before every write. It
 * also gives the offset of each shot from that shot's number.
 */
#include "data/shot_part.h"

#include "data/database.h"
#include "data/value_repairs.h"
#include "shell/game_arithmetic.h"

cEdShot::cEdShot()
{
    // The member initialisers are the defaults of a new part; every stored member has one.
}

void cEdShot::Create(std::shared_ptr<cEdShot>& part)
{
    part = std::make_shared<cEdShot>();
}

// The fix-ups run after the base read, each one for files older than the version that added or
// changed a field, and Validate runs last so it sees the final values.
void cEdShot::Read(cDataReader& reader)
{
    cDataRecord::Read(reader);
    const DWORD version = reader.Version();
    if (version < 158) m_bMirrorAngle = 0;
    if (version < 197) m_nShotSetting55 = m_nShotSetting54;
    if (version < 212) m_bScrollFollow = (m_nTrajectory >= 4 && m_nTrajectory <= 7) ? 1 : 0;
    if (version < 213) {
        m_bAccelerate = 0;
        m_nAcceleration = 0;
        m_nAccelerationPerFactor = 0;
    }
    if (version < 636) m_bPierceBlockCharas = m_bPierceCharas;
    if (version <= 670) m_nFormationTarget = 0;
    Validate();
}

void cEdShot::Write(cDataWriter& writer)
{
    Validate();
    cDataRecord::Write(writer);
}

void cEdShot::Validate()
{
    if (m_nSize <= 0) {
        NoteRepair(REPAIR_SHOT_SIZE, m_nSize);
        m_nSize = 1;
    }
    // Unsigned, so that a negative entry is out of range too.
    if (static_cast<unsigned>(m_nEffect) >= g_Database.Count(DATABASE_EFFECT)) {
        NoteRepair(REPAIR_SHOT_EFFECT, m_nEffect);
        m_nEffect = 0;
    }
}

// Example: shot 2 with a step of 8 and an offset of 4 gives 20; facing 1 with mirroring on gives
// -20.
int cEdShot::OffsetX(int shot, int facing) const
{
    const int offset = WrapAdd(WrapMul(shot, m_nOffsetXStep), m_nOffsetX);
    return (facing == 1 && m_bMirrorOffsetX) ? WrapSub(0, offset) : offset;
}

int cEdShot::OffsetY(int shot, int facing) const
{
    const int offset = WrapAdd(WrapMul(shot, m_nOffsetYStep), m_nOffsetY);
    return (facing == 1 && m_bMirrorOffsetY) ? WrapSub(0, offset) : offset;
}
