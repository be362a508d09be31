// test_window.h: a plain top-level window for tests that attach drawings to windows (Windows
// builds only). The window is shown at a known place so that its pixels can be read back.
#ifndef KOVEC_TESTS_TEST_WINDOW_H
#define KOVEC_TESTS_TEST_WINDOW_H

#include <windows.h>

#include <cstdint>

class TestWindow {
  public:
    // A window whose client area is `width` x `height`, filled with `background` when painted.
    TestWindow(int width, int height, COLORREF background = RGB(255, 255, 255));
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND handle() const { return window_; }

    // Fills the client area with `color` and flushes it to the screen.
    void fill(COLORREF color);

    // The client area's pixel at (x, y), read back from the window's device context.
    COLORREF pixel(int x, int y) const;

    // Runs the messages waiting for this thread.
    static void pumpMessages();

  private:
    HWND window_ = nullptr;
};

#endif
