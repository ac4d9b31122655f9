// e2e_close_window: asks the window whose title begins with a text to
// close, as a window manager's close button does (a WM_DELETE_WINDOW
// message of the WM_PROTOCOLS kind), on the display of $DISPLAY. Exit status
// 0 when such a window was found and told, 1 otherwise.
//
//   e2e_close_window TITLE-PREFIX
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>

static Window findWindow(Display *display, Window under, const char *prefix)
{
    char *name = nullptr;
    if (XFetchName(display, under, &name) && name) {
        bool found = strncmp(name, prefix, strlen(prefix)) == 0;
        XFree(name);
        if (found)
            return under;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; i++)
        found = findWindow(display, children[i], prefix);
    if (children)
        XFree(children);
    return found;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: e2e_close_window TITLE-PREFIX\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    Window window = findWindow(display, DefaultRootWindow(display), argv[1]);
    if (!window) {
        XCloseDisplay(display);
        return 1;
    }
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
