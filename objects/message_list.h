#pragma once
// The stage's on-screen messages, in the order they were placed; the stage draw updates and
// draws each one over the stage every frame.
#include <list>

#include "objects/message.h"

struct DDSURFACEDATA;
class cStageSurfaces;

class cMessageList {
public:
    void Clear()
    {
        m_Messages.clear();
        m_lpHeld = nullptr;
    }
    // Every message's frame over the stage, after the effects; a message that has ended leaves
    // the list, unless it is held.
    void Draw(DDSURFACEDATA* target, int paused);
    // Holds the message at `node` through a modal loop: the draw keeps it in the list, however
    // its frames end, until TakeOutHeld.
    void Hold(std::list<cMessage>::iterator node) { m_lpHeld = &*node; }
    // Takes the held message out with its surface: its own node, never another message, and
    // nothing when the list has let it go (it was cleared meanwhile).
    void TakeOutHeld();
    // Every message text surface of `surfaces` released and the list and its info list
    // emptied, at a stage's set-up: no message of the stage before is left to draw into them.
    void ClearMessageSurfaces(const cStageSurfaces& surfaces);

    std::list<cMessage> m_Messages;
    // The message a waiting command or the clear's tally placed (see Hold).
    const cMessage* m_lpHeld = nullptr;
};
