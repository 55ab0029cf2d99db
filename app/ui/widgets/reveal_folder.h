#pragma once
// Shows a folder in the desktop's file manager, selected in a window of its parent folder
// (org.freedesktop.FileManager1.ShowItems); where no file manager answers, the folder is opened
// instead. Only folders: a path that is not an existing folder is never handed on, so no file is
// ever opened or run this way. Returns at once; the answer of the file manager arrives later.

#include <filesystem>

namespace orvanta::ui {

// False when the path is not an existing folder (nothing was asked).
bool revealFolder(const std::filesystem::path& folder);

} // namespace orvanta::ui
