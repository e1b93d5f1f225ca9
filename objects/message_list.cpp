/*
 * Each frame every message is updated and drawn in list order; an ended one is erased unless it is
 * the held one, which stays until TakeOutHeld frees its surface and erases it.
 */
#include "objects/message_list.h"

#include "graphics/surface.h"
#include "objects/stage_surfaces.h"

void cMessageList::Draw(DDSURFACEDATA* target, int paused)
{
    for (auto it = m_Messages.begin(); it != m_Messages.end();) {
        if (it->Update(target, paused) && &*it != m_lpHeld) it = m_Messages.erase(it);
        else ++it;
    }
}

void cMessageList::TakeOutHeld()
{
    const cMessage* held = m_lpHeld;
    m_lpHeld = nullptr;
    for (auto it = m_Messages.begin(); it != m_Messages.end(); ++it) {
        if (&*it == held) {
            // Erasing a message does not release its text surface, so it is removed first.
            it->RemoveSurface();
            m_Messages.erase(it);
            return;
        }
    }
}

void cMessageList::ClearMessageSurfaces(const cStageSurfaces& surfaces)
{
    DDReleaseSurfaceList(&surfaces.MessageTexts());
    surfaces.MessageTexts().clear();
    surfaces.MessageTextInfo().clear();
    // The messages' records are gone with the list.
    for (cMessage& message : m_Messages) {
        message.m_lpSurface = nullptr;
        message.m_lpSurfaceInfo = nullptr;
    }
}
