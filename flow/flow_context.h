#pragma once
// What a flow command is run with besides its chara and entry: the stage's control and screen,
// the players' inputs of this frame, and the chara, flow and command the interpreter is running. The stage's flow interpreter holds one,
// made with the stage's references, and hands it to every command and item action it runs. It
// is one record for the whole interpreter, not one a call: raising a trigger names its chara
// and, when it ends, lets go of all three, whoever raised it.
#include "shell/safe_container.h"

class cChara;
class cFlowCommandEntry;
class cInput;
class cRunningFlow;
class cStageControl;
class cStageScreen;

class cFlowContext {
public:
    // `control`, `screen` and `inputs` outlive the context. Without inputs no key is ever held.
    cFlowContext(cStageControl& control, cStageScreen& screen, const cSafeVector<cInput>& inputs)
        : m_Control(control), m_Screen(screen), m_Inputs(inputs)
    {
    }
    cFlowContext(cStageControl& control, cStageScreen& screen);
    cFlowContext(const cFlowContext&) = delete;
    cFlowContext& operator=(const cFlowContext&) = delete;

    // The result, the next stage, the quit request and the modal wait.
    cStageControl& Control() const { return m_Control; }
    // The pictures shown over the stage, the sight mask, the screen effect and colour.
    cStageScreen& Screen() const { return m_Screen; }
    // The players' inputs, which the owner of the frame fills each frame (element 0 player 1):
    // the key conditions, the start keys and the hero's jump read them, and nothing else.
    const cSafeVector<cInput>& Inputs() const { return m_Inputs; }

    // Raising a trigger and a chara's update name the chara, a flow's step and start the flow,
    // a command the entry.
    cChara* CurChara() const { return m_lpCurChara; }
    cRunningFlow* CurFlow() const { return m_lpCurFlow; }
    cFlowCommandEntry* CurEntry() const { return m_lpCurEntry; }
    void RunChara(cChara* chara) { m_lpCurChara = chara; }
    void RunFlow(cRunningFlow* flow) { m_lpCurFlow = flow; }
    void RunEntry(cFlowCommandEntry* entry) { m_lpCurEntry = entry; }
    // Back to no chara, flow and command being run.
    void EndRun() { m_lpCurChara = nullptr; m_lpCurFlow = nullptr; m_lpCurEntry = nullptr; }
    // A chara or flow that goes away: clears each of the three that points at chara (with
    // self), at one of its running flows from firstFlow on, or at one of their entries.
    void ForgetRunning(const cChara& chara, int firstFlow, bool self);

private:
    cStageControl& m_Control;
    cStageScreen& m_Screen;
    const cSafeVector<cInput>& m_Inputs;
    cChara* m_lpCurChara = nullptr;
    cRunningFlow* m_lpCurFlow = nullptr;
    cFlowCommandEntry* m_lpCurEntry = nullptr;
};
