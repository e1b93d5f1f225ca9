// The screen-effect command: the stage's screen effect replaced by the entry it names.
#include "data/command_data.h"
#include "flow/flow_context.h"
#include "flow/media_commands.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "objects/chara.h"
#include "objects/effect_playback.h"
#include "objects/stage_screen.h"
#include "objects/stage_world.h"

void ExecCmdRunScreenEffect(cFlowContext& context, cChara& chara, cCommandData& command)
{
    cEffectPlayback& effect = context.Screen().ScreenEffect();
    cSafeVector<std::int32_t>& p = command.m_Params;
    effect.StartScreenEffect(chara.World(), static_cast<std::int16_t>(p.At(0)), p.At(1), p.At(2));
    // Entry 0 stops the effect at once: the frame goes back to the real back buffer now, not
    // at the effect's next draw.
    if (effect.m_nId == 0) DDStopVirBackBuffer();
}
