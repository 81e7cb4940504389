#include "platform/framework/key_state.h"

#include "platform/framework/virtual_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

bool g_capsLock = false;
bool g_numLock = false;
bool g_scrollLock = false;

// X11 modifier bits of the lock keys, in a native event's state.
constexpr quint32 kX11LockMask = 0x02;
constexpr quint32 kX11NumLockMask = 0x10;

bool* LockOf(int key) {
    switch (key) {
    case Qt::Key_CapsLock:
        return &g_capsLock;
    case Qt::Key_NumLock:
        return &g_numLock;
    case Qt::Key_ScrollLock:
        return &g_scrollLock;
    }
    return nullptr;
}

} // namespace

void AfxTrackKeyEvent(const QKeyEvent* event) {
    if (bool* lock = LockOf(event->key())) {
        if (event->type() == QEvent::KeyPress && !event->isAutoRepeat())
            *lock = !*lock;
        return;
    }
    // Other keys' X11 events carry the lock state from before the event,
    // which also corrects a state toggled before the program started.
    if (event->nativeScanCode() != 0 && QGuiApplication::platformName() == QLatin1String("xcb")) {
        g_capsLock = event->nativeModifiers() & kX11LockMask;
        g_numLock = event->nativeModifiers() & kX11NumLockMask;
    }
}

SHORT GetKeyState(int nVirtKey) {
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    auto down = [](bool d) { return d ? SHORT(0x8000) : SHORT(0); };
    switch (nVirtKey) {
    case VK_CAPITAL:
        return g_capsLock;
    case VK_NUMLOCK:
        return g_numLock;
    case VK_SCROLL:
        return g_scrollLock;
    case VK_SHIFT:
        return down(held & Qt::ShiftModifier);
    case VK_CONTROL:
        return down(held & Qt::ControlModifier);
    case VK_MENU:
        return down(held & Qt::AltModifier);
    }
    return 0;
}
