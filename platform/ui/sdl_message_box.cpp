/*
 * Lets SDL's own message box show the program's boxes: constructing cSdlMessageBoxes hands
 * ShowWithSdl to SetSdlBoxShower, and each box then converts text and caption from CP932 to UTF-8,
 * takes its icon from the type's icon bits and offers Yes/No or a single OK, returning the pressed
 * button's id.
 */
#include "platform/ui/sdl_message_box.h"

#include <SDL.h>

#include <string>

#include "platform/os/message_box.h"
#include "platform/os/text.h"

namespace {

bool IsYesNoBox(UINT type) { return (type & MB_TYPEMASK) == MB_YESNO; }

Uint32 SdlIconFlags(UINT type)
{
    // Only the icon bits count; an unknown icon gives no flag.
    switch (type & 0xF0) {
    case MB_ICONHAND: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    case MB_ICONQUESTION:
    case MB_ICONINFORMATION: return SDL_MESSAGEBOX_INFORMATION;
    default: return 0;
    }
}

// 0 when SDL could not show the box.
int ShowWithSdl(const char* text, const char* caption, UINT type)
{
    const std::string textUtf8 = plat::Cp932ToUtf8(text);
    const std::string captionUtf8 = plat::Cp932ToUtf8(caption);
    // Return answers Yes and Escape answers No.
    const SDL_MessageBoxButtonData yesNo[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, u8"はい"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, u8"いいえ"},
    };
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"},
    };
    SDL_MessageBoxData data{};
    data.flags = SdlIconFlags(type);
#if SDL_VERSION_ATLEAST(2, 0, 12)
    data.flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
#endif
    data.title = captionUtf8.c_str();
    data.message = textUtf8.c_str();
    data.numbuttons = IsYesNoBox(type) ? 2 : 1;
    data.buttons = IsYesNoBox(type) ? yesNo : ok;
    int button = -1;
    // SDL failing to show the box returns 0.
    if (SDL_ShowMessageBox(&data, &button) < 0) return 0;
    // Closing the box without a button gives the default answer.
    if (button < 0) return IsYesNoBox(type) ? IDNO : IDOK;
    return button;
}

}  // namespace

namespace plat {

cSdlMessageBoxes::cSdlMessageBoxes()
{
    SetSdlBoxShower(ShowWithSdl);
}

}  // namespace plat
