// The seconds left of the stage's time limit.
#include "objects/time_limit.h"
#include "play/play_scene.h"
#include "session/trace_line.h"

void TraceTimeLimit(cTraceLine& line, const TRACEFRAME& frame)
{
    if (!frame.scene) return;
    line.Add("time", frame.scene->TimeLimit().m_nTimeLeft);
}
