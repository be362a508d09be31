// convert_batch.cpp: the folder's files through the one conversion (picture.h).
#include "kovec_convert/convert_batch.h"

#include "kovec_convert/picture.h"
#include "kovec_render/batch_run.h"

namespace {

// Adapts convertPicture to the FileConverter interface, so that runFolderBatch can be given a
// folder job whose files all share one set of options. The batch's file extension comes from the
// same format that the converter passes on.
class PictureConverter : public FileConverter {
  public:
    explicit PictureConverter(const ConvertOptions& o) : options_(o) {}

    bool convert(const std::vector<unsigned char>& input, const std::string&,
                 std::vector<unsigned char>* output, std::string* error) override {
        const PictureOutcome outcome =
            convertPicture(input, options_.format, options_.picture, output);
        if (outcome.code == kOk) return true;
        *error = outcome.error;
        return false;
    }

  private:
    // Held by reference, so the options must outlive the converter.
    const ConvertOptions& options_;
};

}  // namespace

int runConvertBatch(const ConvertOptions& o) {
    const FolderBatch batch{o.batchInput, o.batchOutput, extensionOf(o.format), o.recursive};
    PictureConverter converter(o);
    return runFolderBatch(batch, &converter);
}
