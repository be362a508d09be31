// test_window_win.cpp: the test window, registered once per process with a do-nothing paint so
// that only what a test draws shows.
#include "support/test_window.h"

namespace {

LRESULT CALLBACK testWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_ERASEBKGND) return 1;  // tests decide what the client area shows
    // BeginPaint and EndPaint mark the window as painted although nothing is drawn. Without them
    // Windows would keep sending WM_PAINT and pumpMessages() would never find the queue empty.
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}

const char* windowClass() {
    // A class name can be registered only once per process, so later windows reuse the first
    // registration.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = testWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KovecTestWindow";
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClassA(&wc);
        registered = true;
    }
    return "KovecTestWindow";
}

}  // namespace

TestWindow::TestWindow(int width, int height, COLORREF background) {
    RECT frame = {0, 0, width, height};
    // A popup without border or caption is all client area, so the adjusted frame keeps the
    // requested width and height.
    DWORD style = WS_POPUP | WS_VISIBLE;
    AdjustWindowRect(&frame, style, FALSE);
    window_ = CreateWindowExA(WS_EX_TOPMOST, windowClass(), "kovec test", style, 0, 0,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    pumpMessages();
    fill(background);
}

TestWindow::~TestWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
    pumpMessages();
}

void TestWindow::fill(COLORREF color) {
    HDC dc = GetDC(window_);
    RECT client;
    GetClientRect(window_, &client);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ReleaseDC(window_, dc);
    // GDI may hold drawing calls back in a batch; flushing makes the fill visible before a test
    // reads pixels.
    GdiFlush();
}

COLORREF TestWindow::pixel(int x, int y) const {
    HDC dc = GetDC(window_);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window_, dc);
    return c;
}

void TestWindow::pumpMessages() {
    MSG message;
    // PeekMessage returns at once when the queue is empty, where GetMessage would wait.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
