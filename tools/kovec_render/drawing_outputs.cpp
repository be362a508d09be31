// drawing_outputs.cpp: the view, the rendering and the exports of kovec-render, through the
// public interface alone.
#include "kovec_render/drawing_outputs.h"

#include "ImagingKernel.h"
#include "common/png_writer.h"
#include "kovec_render/clock.h"
#include "kovec_render/summary.h"
#include "kovec_render/svg_writer.h"

namespace {

// The first call, with no buffer, asks GDI for the size and the second fills the vector. A null
// handle gives an empty vector, which makeOutputs treats as a failed export. The handle stays the
// caller's to delete.
std::vector<unsigned char> enhancedBytes(HENHMETAFILE m) {
    std::vector<unsigned char> bytes(m != nullptr ? GetEnhMetaFileBits(m, 0, nullptr) : 0);
    if (!bytes.empty()) GetEnhMetaFileBits(m, static_cast<UINT>(bytes.size()), bytes.data());
    return bytes;
}

std::vector<unsigned char> windowsBytes(HMETAFILE m) {
    std::vector<unsigned char> bytes(m != nullptr ? GetMetaFileBitsEx(m, 0, nullptr) : 0);
    if (!bytes.empty()) GetMetaFileBitsEx(m, static_cast<UINT>(bytes.size()), bytes.data());
    return bytes;
}

// Drops the outputs already made as well, so a failed metafile export also discards a finished PNG
// and SVG. Returning false lets makeOutputs fail in one statement.
bool failed(std::vector<Output>* outputs, std::string* error, const std::string& reason) {
    outputs->clear();
    *error = reason;
    return false;
}

}  // namespace

HiddenWindow::HiddenWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KovecRenderTarget";
    // While the class is already registered in the process this call fails, but CreateWindowExA
    // then finds the existing class, so the result is not needed.
    RegisterClassA(&wc);
    // Created without WS_VISIBLE, so it stays hidden. Its 16 x 16 size has no bearing on the
    // image, whose size comes from setImageViewport. The handle is null when creation fails, so
    // callers must test handle().
    window_ = CreateWindowExA(0, wc.lpszClassName, "kovec-render", WS_POPUP, 0, 0, 16, 16, nullptr,
                              nullptr, wc.hInstance, nullptr);
}

HiddenWindow::~HiddenWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
}

// The object exists even when attaching fails, so test `status` before relying on the engine.
Attachment::Attachment(HWND window, VecHandle* handle) : handle_(handle) {
    status = Ko_VecAttachToWindow(window, handle);
}

// A null window detaches the drawing. The handle is used here again, so it must outlive this
// object.
Attachment::~Attachment() {
    Ko_VecAttachToWindow(nullptr, handle_);
}

// An option that was not given leaves the drawing's own setting alone; only the background is set
// every time.
void applyView(const RenderOptions& o, VecHandle* h) {
    Ko_VecSetBackgroundColor(h, o.background);
    if (o.viewMode) Ko_VecSetViewMode(h, *o.viewMode);
    if (o.scale) {
        VecPoint factors{*o.scale, *o.scale, *o.scale, 0};
        Ko_VecSetScale(h, &factors, nullptr, nullptr, 0);
    }
    if (o.turn || o.tilt || o.zoom) {
        VecCamera camera = {sizeof(VecCamera), 0, 0, 100};
        // The current camera is read first so that an option changes its own field alone: a turn
        // given by itself keeps the drawing's tilt and zoom.
        Ko_VecGetCamera(h, &camera);
        if (o.turn) camera.turn = *o.turn;
        if (o.tilt) camera.tilt = *o.tilt;
        if (o.zoom) camera.zoom = *o.zoom;
        Ko_VecSetCamera(h, &camera);
    }
    // rotateZ decides whether any rotation is set; a missing X or Y angle then counts as 0.
    if (o.rotateZ) {
        VecPoint angles{o.rotateX.value_or(0), o.rotateY.value_or(0), *o.rotateZ, 0};
        Ko_VecSetRotation(h, &angles, nullptr, nullptr, 0);
    }
    if (o.pan) Ko_VecSetPan(h, o.pan->x, o.pan->y);
}

bool setImageViewport(const RenderOptions& o, HWND window, VecHandle* h, std::string* error) {
    RECT viewport = {0, 0, o.width, o.height};
    // The attachment ends when this function returns; makeOutputs attaches again for itself.
    Attachment attached(window, h);
    int32_t set = attached.status == VEC_OK ? Ko_VecSetViewport(h, &viewport) : attached.status;
    if (set == VEC_OK) return true;
    *error = std::string("the engine refused the viewport: ") + statusName(set);
    return false;
}

bool makeOutputs(const RenderOptions& o, HWND window, HDC screen, VecHandle* h,
                 std::vector<Output>* outputs, OutputTimes* times, std::string* error) {
    outputs->clear();
    if (!o.png.empty()) {
        IkBitmap bitmap;
        if (!IkBitmapCreate(&bitmap, o.width, o.height, 32))
            return failed(outputs, error, "cannot make the image");
        LARGE_INTEGER t0 = now();
        int32_t rendered;
        {
            Attachment attached(window, h);
            rendered = attached.status == VEC_OK ? Ko_VecRealize(&bitmap, h, 1) : attached.status;
        }
        // Read after the inner block has detached the drawing, so the time covers attaching,
        // rendering and detaching but not the PNG encoding.
        times->render = milliseconds(t0, now());
        // encodePng reads the bitmap's pixels, so it has to run before the bitmap is freed. Both
        // failure checks wait until after the free, so neither return leaks the bitmap.
        if (rendered == VEC_OK) outputs->push_back(Output{o.png, encodePng(bitmap)});
        IkBitmapFree(&bitmap);
        if (rendered != VEC_OK)
            return failed(outputs, error, std::string("cannot render: ") + statusName(rendered));
        if (outputs->back().bytes.empty())
            return failed(outputs, error, "cannot encode the PNG image");
    }
    if (!o.svg.empty()) {
        std::string svg = drawingToSvg(h, o.width, o.height);
        outputs->push_back(Output{o.svg, std::vector<unsigned char>(svg.begin(), svg.end())});
    }
    if (!o.emf.empty() || !o.wmf.empty()) {
        LARGE_INTEGER t0 = now();
        Attachment attached(window, h);  // so that the export can fit its area
        if (!o.emf.empty()) {
            HENHMETAFILE m = Ko_VecConvertToEMF(screen, h);
            outputs->push_back(Output{o.emf, enhancedBytes(m)});
            // The bytes have been copied out, so the metafile can go before the check. An empty
            // copy covers both a null handle and a failed read.
            if (m != nullptr) DeleteEnhMetaFile(m);
            if (outputs->back().bytes.empty())
                return failed(outputs, error, "cannot export the enhanced metafile");
        }
        if (!o.wmf.empty()) {
            HMETAFILE m = Ko_VecConvertToWMF(screen, h);
            outputs->push_back(Output{o.wmf, windowsBytes(m)});
            if (m != nullptr) DeleteMetaFile(m);
            if (outputs->back().bytes.empty())
                return failed(outputs, error, "cannot export the Windows metafile");
        }
        // One figure for both metafile exports together; it is left unset when neither is asked
        // for or one fails.
        times->exportTime = milliseconds(t0, now());
    }
    return true;
}
