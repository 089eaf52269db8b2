/*
 * Support for the fuzz harness: the input bytes become a temporary file, and the sample mine fills
 * the state's tables. The file name holds the process id and the given extension, so a second
 * scratch file with the same extension in one process reuses the name. The destructor removes the
 * file, ignoring any error. Read returns the whole current content.
 */
#include "calc/fuzz/CalcFuzzState.h"

#include "calc/testing/SampleMine.h"
#include "platform/FileDoor.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace arv::fuzz {

TScratchFile::TScratchFile(const uint8_t* data, size_t size, const std::string& extension) {
    name_ = (std::filesystem::temp_directory_path() /
             ("arv-calc-fuzz-" + std::to_string(getpid()) + extension))
                .string();
    std::ofstream out(name_, std::ios::binary | std::ios::trunc);
    // Binary and truncating, so the file holds exactly these size bytes.
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The harness made the file: a save over it asks nobody.
    NoteFileKnown(name_);
}

TScratchFile::~TScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(name_, ignored);
}

std::string TScratchFile::Read() const {
    std::ifstream in(name_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void FillSampleMine(TCalcState& state) {
    test::BuildSampleMine(*state.Tables);
}

} // namespace arv::fuzz
