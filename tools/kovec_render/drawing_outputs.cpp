// drawing_outputs.cpp: the view, the rendering and the exports of kovec-render, through the
// public interface alone.
#include "kovec_render/drawing_outputs.h"

#include <cstring>

#include "ImagingKernel.h"
#include "common/png_writer.h"
#include "kovec_render/clock.h"
#include "kovec_render/summary.h"
#include "kovec_render/svg_writer.h"

namespace {

// The first call passes no buffer and gives the size in bytes; the second fills a vector of that
// size. A null handle or a size of 0 gives an empty vector, which makeOutputs takes for a failed
// export. The caller still owns the handle.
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

// The area of the 800 x 800 units the export records a Windows metafile in that the drawing
// fills, as the export fits it: the longer side whole, the other in proportion.
RECT recordedArea(const VecHandle& h) {
    constexpr float kRecording = 800;
    const float dx = h.maxPoint.x - h.minPoint.x, dy = h.maxPoint.y - h.minPoint.y;
    // Without extent on either side there is no proportion to work out. The right edge of 0 tells
    // windowsFileBytes to leave the records as they are.
    if (!(dx > 0 || dy > 0)) return RECT{0, 0, 0, 800};
    // A drawing 50 wide and 100 high gives 800 / 100 * 50 + 0.5 = 400.5, cut to 400, so the area
    // is 400 x 800. Adding 0.5 before the cut rounds to the nearest unit.
    if (dy >= dx) return RECT{0, 0, static_cast<LONG>(kRecording / dy * dx + 0.5f), 800};
    return RECT{0, 0, 800, static_cast<LONG>(kRecording / dx * dy + 0.5f)};
}

// The Windows metafile as a file: the records the export made, with the window extent it set
// (the recording's 800 x 800 square) narrowed to the area the drawing fills, so that a program
// that maps the window onto its own rectangle (the import among them) places the drawing with
// its proportions, not the empty rest of the square.
std::vector<unsigned char> windowsFileBytes(HMETAFILE m, const RECT& area) {
    constexpr uint16_t kSetWindowExt = 0x020C;
    std::vector<unsigned char> bytes = windowsBytes(m);
    // Metafile words are stored low byte first. Both helpers take an offset in bytes and check no
    // bounds, so the callers below have to.
    const auto word = [&bytes](size_t at) {
        return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
    };
    const auto setWord = [&bytes](size_t at, LONG value) {
        bytes[at] = static_cast<unsigned char>(value & 0xFF);
        bytes[at + 1] = static_cast<unsigned char>(value >> 8 & 0xFF);
    };
    // 18 bytes are the metafile header, which the loop reads for its own size. An area with an
    // empty side would give a window extent of 0, so the bytes then go out unchanged.
    if (bytes.size() < 18 || area.right <= 0 || area.bottom <= 0) return bytes;
    // The header gives its length in 16-bit words, hence the doubling to reach the first record.
    // The 10 bytes asked for are a record's size (4), its function (2) and two parameters (4).
    for (size_t at = 2 * size_t{word(2)}; at + 10 <= bytes.size();) {
        const size_t words = word(at) | static_cast<size_t>(word(at + 2)) << 16;
        // Size and function alone take 3 words. A smaller size, such as 0, could keep the loop in
        // place, and a record running past the end would be read outside the vector.
        if (words < 3 || at + 2 * words > bytes.size()) break;
        if (word(at + 4) == kSetWindowExt && words >= 5) {
            setWord(at + 6, area.bottom);  // the parameters come last first: y, then x
            setWord(at + 8, area.right);
            break;
        }
        at += 2 * words;
    }
    return bytes;
}

// Clearing the outputs here keeps a half-made set from reaching the caller, whatever was finished
// before the failure. It returns false so that a caller can fail in one statement.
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
    // The result is not looked at: for a second window in the same process the class is already
    // registered, and creating the window by its name still works.
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, wc.lpszClassName, "kovec-render", WS_POPUP, 0, 0, 16, 16, nullptr,
                              nullptr, wc.hInstance, nullptr);
}

// DestroyWindow works only on the thread that created the window, so the object has to be
// destroyed on the thread that made it.
HiddenWindow::~HiddenWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
}

// A refused attachment shows only in `status`, so users of the engine check it first. The
// destructor detaches whatever the status, and the drawing must outlive this object.
Attachment::Attachment(HWND window, VecHandle* handle) : handle_(handle) {
    status = Ko_VecAttachToWindow(window, handle);
}

Attachment::~Attachment() {
    Ko_VecAttachToWindow(nullptr, handle_);
}

// The background is set in every case; the other options touch the drawing only where they were
// given.
void applyView(const RenderOptions& o, VecHandle* h) {
    Ko_VecSetBackgroundColor(h, o.background);
    if (o.viewMode) Ko_VecSetViewMode(h, *o.viewMode);
    if (o.scale) {
        VecPoint factors{*o.scale, *o.scale, *o.scale, 0};
        Ko_VecSetScale(h, &factors, nullptr, nullptr, 0);
    }
    if (o.turn || o.tilt || o.zoom) {
        VecCamera camera = {sizeof(VecCamera), 0, 0, 100};
        // The current camera is read first so that a tilt given alone keeps the drawing's own turn
        // and zoom.
        Ko_VecGetCamera(h, &camera);
        if (o.turn) camera.turn = *o.turn;
        if (o.tilt) camera.tilt = *o.tilt;
        if (o.zoom) camera.zoom = *o.zoom;
        Ko_VecSetCamera(h, &camera);
    }
    // The Z angle decides whether a rotation is set at all; X and Y count as 0 when they are
    // absent.
    if (o.rotateZ) {
        VecPoint angles{o.rotateX.value_or(0), o.rotateY.value_or(0), *o.rotateZ, 0};
        Ko_VecSetRotation(h, &angles, nullptr, nullptr, 0);
    }
    if (o.pan) Ko_VecSetPan(h, o.pan->x, o.pan->y);
}

bool setImageViewport(const RenderOptions& o, HWND window, VecHandle* h, std::string* error) {
    RECT viewport = {0, 0, o.width, o.height};
    Attachment attached(window, h);
    // A failed attachment is reported through the same message as a refused viewport, with its own
    // status name.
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
        const Instant t0 = now();
        int32_t rendered;
        {
            // The inner scope detaches the drawing before the clock is read, so the render time
            // covers attaching, drawing and detaching, but not the PNG encoding.
            Attachment attached(window, h);
            rendered = attached.status == VEC_OK ? Ko_VecRealize(&bitmap, h, 1) : attached.status;
        }
        times->render = milliseconds(t0, now());
        if (rendered == VEC_OK) outputs->push_back(Output{o.png, encodePng(bitmap)});
        // The pixels are encoded before this, and the status is tested after it, so the bitmap is
        // freed whether or not the rendering worked.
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
        const Instant t0 = now();
        Attachment attached(window, h);  // so that the export can fit its area
        if (!o.emf.empty()) {
            HENHMETAFILE m = Ko_VecConvertToEMF(screen, h);
            // The bytes are copied out before the handle is deleted, and the deletion comes before
            // the failure test, so neither path leaks the metafile.
            outputs->push_back(Output{o.emf, enhancedBytes(m)});
            if (m != nullptr) DeleteEnhMetaFile(m);
            if (outputs->back().bytes.empty())
                return failed(outputs, error, "cannot export the enhanced metafile");
        }
        if (!o.wmf.empty()) {
            HMETAFILE m = Ko_VecConvertToWMF(screen, h);
            outputs->push_back(Output{o.wmf, windowsFileBytes(m, recordedArea(*h))});
            if (m != nullptr) DeleteMetaFile(m);
            if (outputs->back().bytes.empty())
                return failed(outputs, error, "cannot export the Windows metafile");
        }
        // One figure covers both metafile formats. It is read while the drawing is still attached,
        // so detaching is not in it, and a failed export leaves it unset.
        times->exportTime = milliseconds(t0, now());
    }
    return true;
}
