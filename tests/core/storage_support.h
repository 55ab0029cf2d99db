/*
 * Gives each storage test a private folder on disk that disappears with the object, and reads and
 * writes whole files as raw bytes. Tests build paths with the folder's slash operator and pass
 * them to the two helpers.
 */
#pragma once
// Temporary folders and small file helpers for the storage suites.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace orvanta::testing {

// A fresh folder under the system's temporary folder, removed with its content at the end.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::random_device random;
        // create_directory returns false when the name is taken, and another is drawn; other
        // failures throw, so the loop ends.
        for (;;) {
            path_ = std::filesystem::temp_directory_path()
                / ("orvanta-storage-" + std::to_string(random()) + std::to_string(random()));
            if (std::filesystem::create_directory(path_))
                break;
        }
    }
    // A copy would remove the same folder a second time, perhaps while it is in use.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder()
    {
        // With an error code remove_all reports failures without throwing, as a destructor must
        // not throw.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void writeText(const std::filesystem::path& file, std::string_view text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::string readText(const std::filesystem::path& file)
{
    // A file that cannot be opened reads as empty text.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace orvanta::testing
