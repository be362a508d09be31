// batch.cpp: the batch conversion through the platform: each file imported, viewed through a
// hidden window's engine and converted in memory by what the single conversion uses.
#include "kovec_render/batch.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "kovec.h"
#include "kovec_render/batch_run.h"
#include "kovec_render/drawing_import.h"
#include "kovec_render/drawing_outputs.h"
#include "kovec_render/summary.h"

namespace {

// The options of one conversion: the batch's, with the one output in the batch's format.
RenderOptions oneOutput(const RenderOptions& o, const std::string& format,
                        const std::string& path) {
    // The conditional yields a reference to one path member of the copy, so the assignment lands
    // there: format "svg" fills one.svg, while a format that is none of the three named fills
    // one.png.
    RenderOptions one = o;
    (format == "svg"   ? one.svg
     : format == "emf" ? one.emf
     : format == "wmf" ? one.wmf
                       : one.png) = path;
    return one;
}

// Carries one engine, screen device context and hidden window across the whole batch: start()
// acquires them, convert() borrows them for each file, and the destructor gives them back. Each
// drawing lives only within its own convert() call.
class Converter : public FileConverter {
  public:
    Converter(const RenderOptions& options, std::string format)
        : options_(options), format_(std::move(format)) {}
    // A null screen_ means start() never ran, stopped at the engine switch or got no device
    // context. Otherwise the window goes first, while the engine it was made under is still
    // selected.
    ~Converter() override {
        if (screen_ == nullptr) return;
        window_.reset();
        ReleaseDC(nullptr, screen_);
        Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER);
    }

    int start() override {
        if (options_.engine != VEC_ENGINE_BUILTIN) {
            const int32_t switched = Ko_VecSetEngine(&engineData_, options_.engine, 0);
            if (switched != VEC_OK) {
                return fail(kEngineFailed, "cannot switch to engine " +
                                               std::to_string(options_.engine) + ": " +
                                               statusName(switched));
            }
        }
        screen_ = GetDC(nullptr);
        window_ = std::make_unique<HiddenWindow>();
        // screen_ is already set here, so after this failure the destructor still releases it and
        // returns to the built-in engine.
        if (window_->handle() == nullptr)
            return fail(kEngineFailed, "cannot make a window for the engine");
        return kOk;
    }

    bool convert(const std::vector<unsigned char>& input, const std::string& outputPath,
                 std::vector<unsigned char>* bytes, std::string* error) override {
        VecHandle drawing;
        Ko_VecInit(&drawing);
        DrawingImport outcome;
        std::vector<Output> outputs;
        OutputTimes times;
        const RenderOptions one = oneOutput(options_, format_, outputPath);
        bool made = importDrawing(input, screen_, options_.width, options_.height, &drawing,
                                  &outcome, error);
        if (made) {
            applyView(options_, &drawing);
            // The && chain stops at the first step that fails, so no output is made without a
            // viewport.
            made = setImageViewport(options_, window_->handle(), &drawing, error) &&
                   makeOutputs(one, window_->handle(), screen_, &drawing, &outputs, &times, error);
        }
        // Freed on success and failure alike, and before returning, because convertFile compares
        // the live block count around this call and refuses the file if any remain.
        Ko_VecFree(&drawing);
        if (made) *bytes = std::move(outputs.front().bytes);
        return made;
    }

  private:
    // A reference, not a copy: the options must outlive the converter, as runBatch's argument
    // does.
    const RenderOptions& options_;
    std::string format_;
    int engineData_ = 0;
    HDC screen_ = nullptr;
    std::unique_ptr<HiddenWindow> window_;
};

}  // namespace

int runBatch(const RenderOptions& o) {
    const FolderBatch batch{o.batchInput, o.batchOutput, o.format.empty() ? "png" : o.format,
                            o.recursive};
    // Takes batch.format rather than o.format, so that an empty format has already become "png"
    // for both the file names and the converter.
    Converter converter(o, batch.format);
    return runFolderBatch(batch, &converter);
}
