// drawing_outputs.h: what kovec-render makes of a drawing once it is imported: the view options
// applied through a window the engines can attach to, then the PNG rendering, the SVG and the
// exported metafiles, each made in memory so that a failure writes nothing. The single
// conversion, the batch and the gallery share them.
#ifndef KOVEC_TOOLS_RENDER_DRAWING_OUTPUTS_H
#define KOVEC_TOOLS_RENDER_DRAWING_OUTPUTS_H

#include <windows.h>

#include <string>
#include <vector>

#include "kovec.h"
#include "kovec_render/options.h"

// A window that is never shown: the engines attach drawings to windows, and the viewport is
// set through the attached engine.
class HiddenWindow {
  public:
    HiddenWindow();
    ~HiddenWindow();
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;
    HWND handle() const { return window_; }

  private:
    HWND window_ = nullptr;
};

// Attaches the drawing to the window for the life of the object; detaching unfreezes it.
class Attachment {
  public:
    Attachment(HWND window, VecHandle* handle);
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    int32_t status;

  private:
    VecHandle* handle_;
};

// The background, view mode, scale, camera, rotation and pan the options ask for.
void applyView(const RenderOptions& o, VecHandle* h);

// The image's viewport (o.width x o.height), set through the engine attached to the window.
// False with a one-line reason when the engine refuses it.
bool setImageViewport(const RenderOptions& o, HWND window, VecHandle* h, std::string* error);

struct Output {
    std::string path;
    std::vector<unsigned char> bytes;
};

struct OutputTimes {
    double render = 0;  // ms
    double exportTime = 0;
};

// Every output the options name (PNG, SVG, enhanced and Windows metafile, in that order) made
// in memory. False with a one-line reason, and no output, when one cannot be made.
bool makeOutputs(const RenderOptions& o, HWND window, HDC screen, VecHandle* h,
                 std::vector<Output>* outputs, OutputTimes* times, std::string* error);

#endif
