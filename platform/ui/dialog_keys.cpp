// The dialog manager: focus, the keys that move it or press buttons, and mouse clicks.
#include <algorithm>

#include "platform/input/keyboard.h"
#include "platform/ui/dialog_internal.h"
#include "platform/ui/ime.h"

namespace plat {
namespace {

bool IsButton(const cDlgControl& c) { return c.kind == eDialogItem::Button || c.kind == eDialogItem::DefButton; }

// The kinds that Space and a mouse click press through ClickButton: radio and check boxes as well
// as push buttons.
bool IsClickable(const cDlgControl& c)
{
    return IsButton(c) || c.kind == eDialogItem::AutoRadio || c.kind == eDialogItem::AutoCheckBox;
}

// The notification goes in the high word of wParam and the id in the low word: LBN_SELCHANGE (1)
// from id 1120 (0x460) gives 0x00010460.
void Command(cDlgWindow& dlg, int id, WORD notification, HWND from)
{
    SendMessageA(dlg.hWnd, WM_COMMAND, static_cast<WPARAM>(notification) << 16 | static_cast<WORD>(id),
                 reinterpret_cast<LPARAM>(from));
}

// Tab stops in order; a radio group is one stop, at its checked button.
std::vector<cDlgControl*> TabStops(cDlgWindow& dlg)
{
    std::vector<cDlgControl*> stops;
    for (auto& c : dlg.controls) {
        // Controls without WS_TABSTOP, and disabled ones, are never stops.
        if (!(c->style & WS_TABSTOP) || !CanTakeFocus(*c)) continue;
        if (c->kind == eDialogItem::AutoRadio) {
            cDlgControl* groupStop = nullptr;
            bool seen = false;
            // A radio whose group already has a stop adds none, so a group of any size is one
            // stop.
            for (cDlgControl* s : stops)
                if (InRadioGroupOf(dlg, *s, *c)) seen = true;
            if (seen) continue;
            // The last checked member of the group wins; with none checked, the first button met
            // stands for the group.
            for (auto& other : dlg.controls)
                if ((other.get() == c.get() || InRadioGroupOf(dlg, *c, *other)) && other->nCheck) groupStop = other.get();
            stops.push_back(groupStop ? groupStop : c.get());
            continue;
        }
        stops.push_back(c.get());
    }
    return stops;
}

void MoveInRadioGroup(cDlgWindow& dlg, cDlgControl& from, int direction)
{
    std::vector<cDlgControl*> group;
    for (auto& c : dlg.controls)
        if ((c.get() == &from || InRadioGroupOf(dlg, from, *c)) && c->bEnabled) group.push_back(c.get());
    const auto it = std::find(group.begin(), group.end(), &from);
    if (it == group.end() || group.size() < 2) return;
    const int n = static_cast<int>(group.size());
    // The index wraps both ways: with 3 buttons, index 0 and direction -1 give (0 - 1 + 3) % 3 =
    // 2.
    const int next = (static_cast<int>(it - group.begin()) + direction + n) % n;
    MoveFocus(dlg, group[static_cast<std::size_t>(next)]->hWnd);
    // The arrow moves the check along with the focus.
    ClickButton(dlg, *group[static_cast<std::size_t>(next)]);
}

// The arrows step between a dialog's push buttons, as in a desktop message box, round from the
// last to the first.
void MoveAmongButtons(cDlgWindow& dlg, cDlgControl& from, int direction)
{
    std::vector<cDlgControl*> buttons;
    for (auto& c : dlg.controls)
        if (IsButton(*c) && (c.get() == &from || c->bEnabled)) buttons.push_back(c.get());
    const auto it = std::find(buttons.begin(), buttons.end(), &from);
    if (it == buttons.end() || buttons.size() < 2) return;
    const int n = static_cast<int>(buttons.size());
    const int next = (static_cast<int>(it - buttons.begin()) + direction + n) % n;
    MoveFocus(dlg, buttons[static_cast<std::size_t>(next)]->hWnd);
}

// The list whose rows an edit names: the tab stop just before it, when that is a list box with
// rows (a file chooser's list and its name box).
cDlgControl* ListNamedBy(cDlgWindow& dlg, const cDlgControl& edit)
{
    const std::vector<cDlgControl*> stops = TabStops(dlg);
    const auto it = std::find(stops.begin(), stops.end(), &edit);
    // No list when the edit is the first stop or not a stop at all.
    if (it == stops.begin() || it == stops.end()) return nullptr;
    cDlgControl* before = *(it - 1);
    return before->kind == eDialogItem::ListBox && !before->items.empty() ? before : nullptr;
}

// Down from a name box goes into its list, at the row the list has chosen (its first where it
// has none), which the dialog then takes as the name.
void EnterList(cDlgWindow& dlg, cDlgControl& list)
{
    MoveFocus(dlg, list.hWnd);
    if (list.nCurSel < 0) list.nCurSel = 0;
    dlg.bDirty = true;
    // Notified as a choice so the dialog copies the row into the name box.
    Command(dlg, list.id, LBN_SELCHANGE, list.hWnd);
}

void ListKey(cDlgWindow& dlg, cDlgControl& list, int direction)
{
    if (list.items.empty()) return;
    const int count = static_cast<int>(list.items.size());
    // Clamped, not wrapped: Down on the last of 5 rows stays at 4, and Up from no row (-1) gives
    // row 0. The notification goes out even when the row is unchanged.
    list.nCurSel = std::clamp(list.nCurSel + direction, 0, count - 1);
    dlg.bDirty = true;
    Command(dlg, list.id, LBN_SELCHANGE, list.hWnd);
}

}  // namespace

bool CanTakeFocus(const cDlgControl& c)
{
    return c.bEnabled && (IsClickable(c) || c.kind == eDialogItem::Edit || c.kind == eDialogItem::ListBox);
}

void MoveFocus(cDlgWindow& dlg, HWND hTo)
{
    cDlgControl* to = FindControl(hTo);
    // Handles that are not controls of this dialog leave the focus as it is.
    if (!to || to->hDlg != dlg.hWnd) return;
    cDlgControl* from = FindControl(dlg.hFocus);
    // The focus is set before the notifications, so their handlers already see the new focus.
    dlg.hFocus = hTo;
    dlg.bDirty = true;
    // Notifications go only on a real change, the old edit's EN_KILLFOCUS before the new one's
    // EN_SETFOCUS.
    if (from != to) {
        if (from && from->kind == eDialogItem::Edit) Command(dlg, from->id, EN_KILLFOCUS, from->hWnd);
        if (to->kind == eDialogItem::Edit) Command(dlg, to->id, EN_SETFOCUS, to->hWnd);
    }
    // Text input runs only while an edit has the focus, its candidate box at the caret.
    if (to->kind == eDialogItem::Edit) {
        const POINT caret = CaretOnScreen(dlg, *to);
        StartTextInputAt(caret.x, caret.y, kDialogTextHeight + 4);
    } else {
        StopTextInput();
    }
}

bool DialogManagerKey(cDlgWindow& dlg, int virtualKey)
{
    cDlgControl* focus = FindControl(dlg.hFocus);
    const bool shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (virtualKey) {
    case VK_RETURN: {
        // While a composition is in progress Return belongs to it: the key is taken and no button
        // is pressed.
        if (!CompositionCp932().empty()) return true;
        if (focus && IsButton(*focus)) {
            ClickButton(dlg, *focus);
            return true;
        }
        // With a non-button focus, the first enabled default button in control order is pressed.
        for (auto& c : dlg.controls)
            if (c->kind == eDialogItem::DefButton && c->bEnabled) {
                ClickButton(dlg, *c);
                return true;
            }
        // With no default button, a command for id 1 goes out with no sender.
        Command(dlg, 1, BN_CLICKED, nullptr);
        return true;
    }
    case VK_ESCAPE:
        Command(dlg, IDCANCEL, BN_CLICKED, nullptr);
        return true;
    case VK_TAB: {
        const std::vector<cDlgControl*> stops = TabStops(dlg);
        if (stops.empty()) return true;
        auto it = std::find(stops.begin(), stops.end(), focus);
        // A focused radio that is not its group's stop (an unchecked one) takes its group's place,
        // so Tab leaves the group.
        if (it == stops.end() && focus)
            for (auto s = stops.begin(); s != stops.end(); ++s)
                if (InRadioGroupOf(dlg, **s, *focus)) it = s;
        const int n = static_cast<int>(stops.size());
        const int at = it == stops.end() ? -1 : static_cast<int>(it - stops.begin());
        // With 4 stops, Tab from index 3 gives (3 + 1 + 4) % 4 = 0 and Shift+Tab from 0 gives 3;
        // with the focus on no stop, Tab gives the first stop and Shift+Tab the last.
        cDlgControl* next = stops[static_cast<std::size_t>(((at < 0 ? (shift ? 0 : -1) : at) + (shift ? -1 : 1) + n) % n)];
        // An edit reached by Tab has its whole text selected.
        if (next->kind == eDialogItem::Edit) {
            next->nSelStart = 0;
            next->nSelEnd = static_cast<int>(next->text.size());
        }
        MoveFocus(dlg, next->hWnd);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        const int direction = virtualKey == VK_LEFT || virtualKey == VK_UP ? -1 : 1;
        if (focus && focus->kind == eDialogItem::AutoRadio) {
            MoveInRadioGroup(dlg, *focus, direction);
            return true;
        }
        // Lists take only Up and Down; Left and Right fall through and return false.
        if (focus && focus->kind == eDialogItem::ListBox && (virtualKey == VK_UP || virtualKey == VK_DOWN)) {
            ListKey(dlg, *focus, direction);
            return true;
        }
        if (focus && focus->kind == eDialogItem::Edit && virtualKey == VK_DOWN) {
            if (cDlgControl* list = ListNamedBy(dlg, *focus)) {
                EnterList(dlg, *list);
                return true;
            }
        }
        if (focus && IsButton(*focus)) {
            MoveAmongButtons(dlg, *focus, direction);
            return true;
        }
        // False leaves the key to the caller.
        return false;
    }
    case VK_SPACE:
        if (focus && IsClickable(*focus)) {
            ClickButton(dlg, *focus);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void DialogClick(cDlgWindow& dlg, POINT client)
{
    for (auto& c : dlg.controls) {
        const RECT& r = c->rc;
        // Rectangles are half open: a click on the right or bottom edge misses.
        if (client.x < r.left || client.x >= r.right || client.y < r.top || client.y >= r.bottom) continue;
        // A control that cannot take the focus does not end the search, so a later overlapping
        // control can take the click.
        if (!CanTakeFocus(*c)) continue;
        MoveFocus(dlg, c->hWnd);
        if (c->kind == eDialogItem::ListBox) {
            // Rows start 2 pixels below the top; division truncates toward zero, so a click on the
            // top border still lands on row nScroll.
            const int row = c->nScroll + (client.y - r.top - 2) / kListRowHeight;
            if (row >= 0 && row < static_cast<int>(c->items.size())) {
                // A second click on the chosen row counts as a double click, with no timing
                // involved.
                const bool again = row == c->nCurSel;
                c->nCurSel = row;
                Command(dlg, c->id, again ? LBN_DBLCLK : LBN_SELCHANGE, c->hWnd);
            }
        } else if (c->kind == eDialogItem::Edit) {
            // A click puts the caret at the end of the text with nothing selected.
            c->nSelStart = c->nSelEnd = static_cast<int>(c->text.size());
        } else {
            ClickButton(dlg, *c);
        }
        return;
    }
}

}  // namespace plat
