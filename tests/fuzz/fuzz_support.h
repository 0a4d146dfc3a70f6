#pragma once
// What the fuzz targets share: a scratch directory of their own, writing the
// input there as a file, and a check that stops the run with a message (so
// that libFuzzer and the replay driver both report the input).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace keltar::fuzz {

// A directory for this process, on a memory file system when there is one
// (the targets write files for every input, and saves flush them). It goes
// when the process ends normally.
inline const std::filesystem::path& ScratchDir() {
  // Kept apart from `dir`, which is destroyed before the removal runs.
  static char removal[4096];
  static const std::filesystem::path dir = [] {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
    std::filesystem::path d = base / ("keltar_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    std::snprintf(removal, sizeof removal, "%s", d.c_str());
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removal, ec);
    });
    return d;
  }();
  return dir;
}

inline void WriteBytes(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The source tree (for the committed data files): KELTAR_SOURCE_DIR when set,
// else where the targets were built from.
inline std::filesystem::path SourceDir() {
  if (const char* top = std::getenv("KELTAR_SOURCE_DIR")) return top;
  return KELTAR_FUZZ_SOURCE_DIR;
}

[[noreturn]] inline void Failed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace keltar::fuzz

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::keltar::fuzz::Failed(#cond, __FILE__, __LINE__))

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
