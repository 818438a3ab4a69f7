#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

// What every fuzz target is: libFuzzer's entry point, called once per input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace zam::fuzz {

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A path that reads back as `bytes`: an anonymous in-memory file, one per slot, rewritten for every
// input, so commands that take paths run in process and nothing is left on disk.
std::filesystem::path inputFile(std::size_t slot, std::string_view bytes);

// A directory of this process's own, removed when the process ends normally.
const std::filesystem::path& scratchDirectory();

// A broken property: says which and why on standard error, then aborts, which the fuzzer keeps as
// a crash with its reproducer.
[[noreturn]] void fail(std::string_view property, std::string_view detail = {});

}  // namespace zam::fuzz
