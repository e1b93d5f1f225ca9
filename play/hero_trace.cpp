// Player 1: the exact bits of its position and velocity, then its gauges, whether it is dead and
// its four contact flags.
#include "objects/hero.h"
#include "session/trace_line.h"

void TraceHeroMotion(cTraceLine& line, const TRACEFRAME& frame)
{
    if (!frame.hero) return;
    const cHero& hero = *frame.hero;
    line.AddBits("x", hero.m_dX);
    line.AddBits("y", hero.m_dY);
    line.AddBits("vx", hero.VX());
    line.AddBits("vy", hero.VY());
}

void TraceHeroStatus(cTraceLine& line, const TRACEFRAME& frame)
{
    if (!frame.hero) return;
    const cHero& hero = *frame.hero;
    line.Add("hp", hero.Hp());
    line.Add("sp", hero.Sp());
    line.Add("dead", hero.Dead());
    line.AddText("lrud", std::to_string(hero.ContactLeft()) + std::to_string(hero.ContactRight()) +
                             std::to_string(hero.ContactUp()) + std::to_string(hero.ContactDown()));
}
