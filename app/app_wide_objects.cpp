// The program-wide objects of the application: the main window and the registry of the windows
// and dialogs open now, built before the window is made. They use no other program-wide object
// while they are built or torn down (see program_wide_objects.cpp).
#include "app/main_window.h"
#include "shell/window.h"

// The windows and dialogs open now; handed to every dialog.
cWindowRegistry g_WindowRegistry;
cMainWindow g_MainWindow;
