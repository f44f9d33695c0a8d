// A fresh temporary directory for one test, removed with everything in it
// when the test's object goes.
#ifndef TEMPORARYDIRECTORY_H
#define TEMPORARYDIRECTORY_H

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

class TemporaryDirectory {
 public:
  TemporaryDirectory() {
#ifdef _WIN32
    // No mkdtemp: a random name, made with create_directory, which fails
    // rather than reuse a directory another process made meanwhile.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path candidate = base / ("zetv4-test-" + std::to_string(random() % 1000000000000ull));
      if (std::filesystem::create_directory(candidate, error) && !error) {
        path_ = candidate.string();
        return;
      }
    }
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "zetv4-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
#endif
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  // Empty when the directory could not be made.
  const std::string& path() const { return path_; }

  // Writes content to a file below the directory, making its folders. The
  // relative name and the path returned are UTF-8 (on Windows a std::string
  // path would be read in the ANSI code page).
  std::string Write(const std::string& relative, const std::string& content) const {
    std::filesystem::path file = std::filesystem::path(path_) / std::filesystem::u8path(relative);
    std::filesystem::create_directories(file.parent_path());
#ifdef _WIN32
    // MinGW's std::ofstream opens its file by a narrow name: not every name.
    if (FILE* stream = _wfopen(file.c_str(), L"wb")) {
      fwrite(content.data(), 1, content.size(), stream);
      fclose(stream);
    }
#else
    std::ofstream(file, std::ios::binary) << content;
#endif
    return file.u8string();
  }

 private:
  std::string path_;
};

#endif
