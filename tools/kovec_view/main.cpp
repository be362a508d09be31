// kovec-view: a window that shows a metafile (or the sample drawing) through kovec's public
// interface. Clicks select the nearest object within a few pixels, a band dragged to the right
// selects what lies inside it and one dragged to the left what it touches, a right
// drag pans, the keyboard turns, tilts and zooms the camera, turns and deletes the selection,
// switches engines and saves an enhanced metafile; Esc, q and Ctrl+W close the window. The title
// bar shows the counts and camera, and what became of the last save.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/metafile_file.h"
#include "common/metafile_import.h"
#include "common/sample_drawing.h"
#include "common/typed_paths.h"
#include "kovec.h"

namespace {

struct Viewer {
    VecHandle drawing;
    HWND window = nullptr;
    std::string savePath;
    int engineData = 0;
    // Mouse state: a left press on empty space starts a band, a right press a pan.
    bool banding = false, panning = false, bandShown = false;
    POINT pressAt = {0, 0}, lastAt = {0, 0};
    RECT band = {0, 0, 0, 0};
    // The pick index of the drawing as shown, built again at the first pick after any change.
    VecPickIndex index;
    bool indexStale = true;
    std::string status;  // shown after the counts until the drawing or the view changes
};

Viewer viewer;

void updateTitle() {
    int32_t selected = 0;
    for (int32_t i = 0; i < viewer.drawing.objects.count; ++i) {
        auto* o = static_cast<VecObject*>(Ko_VecArrayGet(&viewer.drawing.objects, i));
        selected += o->selected != 0;
    }
    VecCamera camera = {sizeof(VecCamera), 0, 0, 100};
    Ko_VecGetCamera(&viewer.drawing, &camera);
    char title[256];
    std::snprintf(
        title, sizeof title,
        "kovec-view - %d objects, %d selected, %d vertices - turn %d tilt %d zoom %d%% - engine %d",
        viewer.drawing.objects.count, selected, viewer.drawing.vertices.count, camera.turn,
        camera.tilt, camera.zoom, Ko_VecGetEngine());
    std::string text = title;
    if (!viewer.status.empty()) text += " - " + viewer.status;
    SetWindowTextA(viewer.window, text.c_str());
}

void redraw() {
    viewer.indexStale = true;
    viewer.status.clear();
    updateTitle();
    InvalidateRect(viewer.window, nullptr, FALSE);
}

// Needs viewer.window to exist. It asks for no repaint itself, so WM_SIZE and switchEngine follow
// it with redraw.
void setViewportToClient() {
    RECT client;
    GetClientRect(viewer.window, &client);
    Ko_VecSetViewport(&viewer.drawing, &client);
    viewer.indexStale = true;
}

// The index for the next pick, or null (a scan of every object) when it cannot be built.
const VecPickIndex* pickIndex() {
    if (viewer.indexStale) {
        // The flag clears only on VEC_OK, so a failed build is tried again at the next pick.
        viewer.indexStale = Ko_VecPickIndexBuild(&viewer.index, &viewer.drawing) != VEC_OK;
    }
    return viewer.indexStale ? nullptr : &viewer.index;
}

// Clicks allow a few pixels: the nearest object within them wins.
constexpr float kClickTolerance = 3;

VecObject* objectAt(POINT at) {
    VecPickHit hit{};
    // Room for one hit is enough because the nearest mode wants a single winner. The hit record
    // lives on the stack, and only the object pointer inside it is returned.
    VecPickQuery query = {sizeof query, at, kClickTolerance, VEC_PICK_NEAREST, &hit, 1, 0};
    if (Ko_VecPick(&viewer.drawing, pickIndex(), &query) != VEC_OK || query.found == 0) {
        return nullptr;
    }
    return hit.object;
}

// Switching engines: the drawing is detached from the old engine and attached to the new one.
void switchEngine(int32_t engine) {
    Ko_VecAttachToWindow(nullptr, &viewer.drawing);
    // The built-in engine takes no data pointer but asks for a back buffer; the other two take the
    // data pointer and no flags.
    int32_t result =
        Ko_VecSetEngine(engine == VEC_ENGINE_BUILTIN ? nullptr : &viewer.engineData, engine,
                        engine == VEC_ENGINE_BUILTIN ? VEC_ENGINE_BACKBUFFER : 0);
    // A refusal only beeps. The steps below still run, so the window gets its drawing back, and
    // the title names whatever engine Ko_VecGetEngine reports.
    if (result != VEC_OK) MessageBeep(MB_ICONWARNING);
    Ko_VecAttachToWindow(viewer.window, &viewer.drawing);
    setViewportToClient();
    redraw();
}

// turn and tilt are added to the present angles, while zoomPercent multiplies the present zoom, so
// 100 leaves it as it is.
void changeCamera(int32_t turn, int32_t tilt, int32_t zoomPercent) {
    VecCamera camera = {sizeof(VecCamera), 0, 0, 100};
    Ko_VecGetCamera(&viewer.drawing, &camera);
    camera.turn += turn;
    camera.tilt += tilt;
    // Integer division drops the fraction: zooming in twice from 100 gives 125, then 156 (from
    // 156.25), and one step out at 80 percent gives 124.
    camera.zoom = camera.zoom * zoomPercent / 100;
    // A zoom of 1 times 80 / 100 comes to 0, so the result is held at 1 or more.
    if (camera.zoom < 1) camera.zoom = 1;
    Ko_VecSetCamera(&viewer.drawing, &camera);
    redraw();
}

// Changes flags only; the callers redraw once they have finished with the selection.
void clearSelection() {
    for (int32_t i = 0; i < viewer.drawing.objects.count; ++i) {
        Ko_VecSelectObject(&viewer.drawing,
                           static_cast<VecObject*>(Ko_VecArrayGet(&viewer.drawing.objects, i)), 0);
    }
}

RECT bandBetween(POINT a, POINT b) {
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A toggle: one call shows the band, the next with the same rectangle removes it, and bandShown
// records which state the screen is in.
void drawBand() {
    HDC dc = GetDC(viewer.window);
    DrawFocusRect(dc, &viewer.band);  // drawn twice, it disappears
    ReleaseDC(viewer.window, dc);
    viewer.bandShown = !viewer.bandShown;
}

// As drawing programs do: a band dragged to the right selects what lies wholly inside it, one
// dragged to the left what it touches.
void selectInBand(bool touching, bool adding) {
    VecBandQuery query = {};
    query.size = sizeof query;
    query.mode = touching ? VEC_BAND_TOUCHING : VEC_BAND_INSIDE;
    query.shape = VEC_BAND_RECT;
    query.rect = viewer.band;
    const VecPickIndex* index = pickIndex();
    // The zeroed query has no index array and no capacity, so this first call serves to learn how
    // many objects match; the second call below fills an array of that size.
    if (Ko_VecPickBand(&viewer.drawing, index, &query) != VEC_OK) return;
    std::vector<int32_t> found(static_cast<size_t>(query.found));
    query.indices = found.data();
    query.capacity = query.found;
    if (Ko_VecPickBand(&viewer.drawing, index, &query) != VEC_OK) return;
    // Clearing waits until both picks have succeeded, so a failed pick leaves the selection alone.
    // A band that finds nothing still clears it unless adding.
    if (!adding) clearSelection();
    // The results are positions in the object array, valid here because nothing is added or
    // deleted between the pick and this loop.
    for (int32_t i : found) {
        Ko_VecSelectObject(&viewer.drawing,
                           static_cast<VecObject*>(Ko_VecArrayGet(&viewer.drawing.objects, i)), 1);
    }
}

// Saves beside the input and says so in the title, until the next change.
void saveEnhancedMetafile() {
    HDC screen = GetDC(nullptr);
    HENHMETAFILE m = Ko_VecConvertToEMF(screen, &viewer.drawing);
    ReleaseDC(nullptr, screen);
    HENHMETAFILE saved = m != nullptr ? CopyEnhMetaFileA(m, viewer.savePath.c_str()) : nullptr;
    if (m != nullptr) DeleteEnhMetaFile(m);
    if (saved != nullptr) DeleteEnhMetaFile(saved);
    if (saved == nullptr) MessageBeep(MB_ICONWARNING);
    viewer.status = (saved != nullptr ? "saved " : "cannot save ") + asTyped(viewer.savePath);
    updateTitle();
}

void onKey(WPARAM key) {
    bool control = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
        case VK_LEFT:
            changeCamera(-5, 0, 100);
            break;
        case VK_RIGHT:
            changeCamera(5, 0, 100);
            break;
        case VK_UP:
            changeCamera(0, -5, 100);
            break;
        case VK_DOWN:
            changeCamera(0, 5, 100);
            break;
        case VK_ADD:
        case VK_OEM_PLUS:
            changeCamera(0, 0, 125);
            break;
        case VK_SUBTRACT:
        case VK_OEM_MINUS:
            changeCamera(0, 0, 80);
            break;
        case 'R': {
            VecPoint angles = {0, 0, 15, 0};
            Ko_VecSetRotation(&viewer.drawing, &angles, nullptr, nullptr, 1);
            redraw();
            break;
        }
        case VK_DELETE:
            Ko_VecDeleteObjects(&viewer.drawing, nullptr, 1);
            redraw();
            break;
        case 'S':
            if (control) saveEnhancedMetafile();
            break;
        case VK_ESCAPE:
        case 'Q':
            DestroyWindow(viewer.window);
            break;
        case 'W':
            if (control) DestroyWindow(viewer.window);
            break;
        case '0':
            switchEngine(VEC_ENGINE_BUILTIN);
            break;
        case '1':
            switchEngine(VEC_ENGINE_GL);
            break;
        case '2':
            switchEngine(VEC_ENGINE_DX);
            break;
        default:
            break;
    }
}

// A left press on an object selects it (shift: adds or removes it); on empty space it starts a
// band. The window keeps the mouse until the button is let go.
void onLeftDown(POINT at, bool adding) {
    VecObject* hit = objectAt(at);
    if (hit != nullptr) {
        if (!adding) clearSelection();
        Ko_VecSelectObject(&viewer.drawing, hit, adding ? !hit->selected : 1);
        redraw();
        return;
    }
    viewer.banding = true;
    viewer.pressAt = at;
    viewer.band = RECT{at.x, at.y, at.x, at.y};
    SetCapture(viewer.window);
}

void onRightDown(POINT at) {
    viewer.panning = true;
    viewer.lastAt = at;
    SetCapture(viewer.window);
}

void onMouseMove(POINT at) {
    if (viewer.banding) {
        if (viewer.bandShown) drawBand();
        viewer.band = bandBetween(viewer.pressAt, at);
        drawBand();
    } else if (viewer.panning) {
        POINT pan;
        Ko_VecGetPan(&viewer.drawing, &pan);
        // The pan moves the drawing left and up, so a drag to the right is a negative pan.
        Ko_VecSetPan(&viewer.drawing, pan.x - (at.x - viewer.lastAt.x),
                     pan.y - (at.y - viewer.lastAt.y));
        viewer.lastAt = at;
        redraw();
    }
}

void onLeftUp(POINT at, bool adding) {
    if (!viewer.banding) return;
    if (viewer.bandShown) drawBand();
    // The band ends where the button is let go, whatever moves were last seen.
    viewer.band = bandBetween(viewer.pressAt, at);
    viewer.banding = false;
    ReleaseCapture();
    selectInBand(at.x < viewer.pressAt.x, adding);
    redraw();
}

void onRightUp() {
    viewer.panning = false;
    ReleaseCapture();
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_SIZE:
            setViewportToClient();
            redraw();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the drawing fills its viewport
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            Ko_VecPaint(dc, &viewer.drawing, 1);
            viewer.bandShown = false;
            EndPaint(window, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            onLeftDown(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, (w & MK_SHIFT) != 0);
            return 0;
        case WM_RBUTTONDOWN:
            onRightDown(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
            return 0;
        case WM_MOUSEMOVE:
            onMouseMove(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
            return 0;
        case WM_LBUTTONUP:
            onLeftUp(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, (w & MK_SHIFT) != 0);
            return 0;
        case WM_RBUTTONUP:
            onRightUp();
            return 0;
        case WM_KEYDOWN:
            onKey(w);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, w, l);
    }
}

// Reads "WxH".
bool parseSize(const char* text, int* width, int* height) {
    // Both numbers must be read and lie in 1 to 16384: "800x600" passes, "800x" yields one number
    // and is refused.
    return std::sscanf(text, "%dx%d", width, height) == 2 && *width > 0 && *height > 0 &&
           *width <= 16384 && *height <= 16384;
}

const char* const kUsage =
    "usage: kovec-view [--size WxH] [--specified-import] [file.wmf | file.emf]\n"
    "Shows a metafile, or the built-in sample drawing when no file is given, in a window.\n"
    "      --size WxH           the window's drawing area in pixels (default 800x600)\n"
    "      --specified-import   import with Ko_VecConvertFromWMF/EMF, not the faithful\n"
    "                           import of the file's bytes\n"
    "  -h, --help               show this help\n"
    "Mouse and keys:\n"
    "  left click               select the nearest object within 3 pixels (shift: add or\n"
    "                           remove it)\n"
    "  left drag                on empty space: to the right, select what lies inside the\n"
    "                           band; to the left, what it touches\n"
    "  right drag               pan\n"
    "  arrow keys               turn (left, right) and tilt (up, down) by 5 degrees\n"
    "  + / -                    zoom in and out\n"
    "  R                        turn the selection by 15 degrees\n"
    "  Delete                   delete the selection\n"
    "  Ctrl+S                   save an enhanced metafile beside the input (name-saved.emf;\n"
    "                           sample.emf for the sample)\n"
    "  0, 1, 2                  the built-in engine, engine library 1 or 2\n"
    "  Esc, Q, Ctrl+W           close the window\n";

// Standard output and error: those the program was given, else its caller's console's.
void attachConsole() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE) return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
}

// Whether a window can be seen: not where the Linux launcher had to make a display of its own
// because none was set, where a window or a message box would wait for ever.
bool displayShown() {
    const char* own = std::getenv("KOVEC_OWN_DISPLAY");
    return own == nullptr || *own == 0;
}

// The message on standard error, and in a box where a display shows one; gives the exit code.
int refuse(int code, const std::string& message) {
    const std::string text = asTyped(message);
    std::fprintf(stderr, "kovec-view: %s\n", text.c_str());
    std::fflush(stderr);
    if (displayShown()) MessageBoxA(nullptr, text.c_str(), "kovec-view", MB_ICONERROR);
    return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    attachConsole();
    int width = 800, height = 600;
    std::string input;
    ImportChoice choice = ImportChoice::faithful;
    for (int i = 1; i < __argc; ++i) {
        const std::string arg = __argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fflush(stdout);
            return 0;
        }
        if (arg == "--specified-import") {
            choice = ImportChoice::specified;
        } else if (arg == "--size" || arg.rfind("--size=", 0) == 0) {
            const bool joined = arg != "--size";
            if (!joined && i + 1 >= __argc) return refuse(2, "--size needs a value: WxH");
            const std::string value = joined ? arg.substr(7) : __argv[++i];
            if (!parseSize(value.c_str(), &width, &height)) {
                return refuse(
                    2, "bad value '" + value + "' for --size (expected WxH, each 1 to 16384)");
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return refuse(2, "unknown option '" + arg + "' (see --help)");
        } else if (!input.empty()) {
            return refuse(2, "more than one file: '" + input + "' and '" + arg + "'");
        } else {
            input = arg;
        }
    }
    Ko_VecInit(&viewer.drawing);
    Ko_VecPickIndexInit(&viewer.index);
    if (input.empty()) {
        buildSampleDrawing(&viewer.drawing);
        viewer.savePath = "sample.emf";
    } else {
        HDC screen = GetDC(nullptr);
        ImportOutcome imported = importMetafileFile(input, choice, screen, &viewer.drawing);
        ReleaseDC(nullptr, screen);
        if (!imported.readable || imported.status != VEC_OK) {
            Ko_VecFree(&viewer.drawing);
            return refuse(3, imported.readable ? "cannot import '" + input + "'" : imported.error);
        }
        size_t dot = input.find_last_of('.');
        viewer.savePath = (dot == std::string::npos ? input : input.substr(0, dot)) + "-saved.emf";
    }
    if (!displayShown()) {
        Ko_VecFree(&viewer.drawing);
        return refuse(1,
                      "no display to show the window on: DISPLAY is not set (--help lists "
                      "the keys; kovec-render renders without a window)");
    }
    Ko_VecSetBackgroundColor(&viewer.drawing, RGB(255, 255, 255));

    WNDCLASSA wc = {};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "KovecView";
    RegisterClassA(&wc);
    RECT frame = {0, 0, width, height};
    DWORD style = WS_OVERLAPPEDWINDOW;
    AdjustWindowRect(&frame, style, FALSE);
    viewer.window =
        CreateWindowExA(0, wc.lpszClassName, "kovec-view", style, 0, 0, frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (viewer.window == nullptr) {
        Ko_VecFree(&viewer.drawing);
        std::fprintf(stderr, "kovec-view: cannot make the window (is a display set?)\n");
        return 1;
    }
    Ko_VecAttachToWindow(viewer.window, &viewer.drawing);
    setViewportToClient();
    ShowWindow(viewer.window, show);
    updateTitle();

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    Ko_VecPickIndexFree(&viewer.index);
    Ko_VecFree(&viewer.drawing);
    return 0;
}
