// test_drawing_win.cpp: the attached test drawing, which needs the engine's windows.
#include <gtest/gtest.h>

#include "support/test_drawing.h"

namespace vectest {

AttachedDrawing::AttachedDrawing(HWND window) : window_(window) {
    if (window_ == nullptr) return;
    EXPECT_EQ(Ko_VecAttachToWindow(window_, &handle), VEC_OK);
    const RECT client{0, 0, 300, 300};
    EXPECT_EQ(Ko_VecSetViewport(&handle, &client), VEC_OK);
}

AttachedDrawing::~AttachedDrawing() {
    // Attaching to a null window is how the drawing is detached. It happens here because this body
    // runs before the base destructor, while the handle is still whole.
    if (window_ != nullptr) Ko_VecAttachToWindow(nullptr, &handle);
}

RECT AttachedDrawing::viewport() const {
    // The corners stay -1 if the call writes nothing.
    RECT r{-1, -1, -1, -1};
    Ko_VecGetViewport(&handle, &r);
    return r;
}

}  // namespace vectest
